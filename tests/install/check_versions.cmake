# The version set in project() is the one the manual page, the AppStream metadata's latest
# release and the package's changelog name.
#   cmake -DVERSION=1.0.0 -DSOURCE=<source dir> -DMETAINFO=<path in it> -P check_versions.cmake
file(STRINGS ${SOURCE}/share/tesselcraft.6 title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Tesselcraft ${VERSION}\"")
  message(FATAL_ERROR "the manual page's title line is not for ${VERSION}: ${title}")
endif()
file(READ ${SOURCE}/${METAINFO} metainfo)
string(REGEX MATCH "<release version=\"[^\"]*\"" latest "${metainfo}")
if(NOT latest STREQUAL "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metadata's latest release is not ${VERSION}: ${latest}")
endif()
file(STRINGS ${SOURCE}/share/debian/changelog entries REGEX "^tesselcraft \\(")
list(GET entries 0 newest)
if(NOT newest MATCHES "^tesselcraft \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's newest entry is not ${VERSION}: ${newest}")
endif()
