# The version set in project() is the one the three programs' --version, the manual page,
# the AppStream metadata's latest release, the package's changelog and the newest release of
# CHANGELOG.md name; that release and the metadata's have the same date, as the package's
# changelog has.
#   cmake -DVERSION=1.0.0 -DSOURCE=<source dir> -DMETAINFO=<path in it>
#         -DPROGRAMS=<program>,<program>,... -P check_versions.cmake
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program ${programs})
  execute_process(COMMAND ${program} --version OUTPUT_VARIABLE said
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  get_filename_component(name ${program} NAME)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "${name} ${VERSION}")
    message(FATAL_ERROR "${name} --version does not give ${VERSION}: ${said}")
  endif()
endforeach()

file(STRINGS ${SOURCE}/share/tesselcraft.6 title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Tesselcraft ${VERSION}\"")
  message(FATAL_ERROR "the manual page's title line is not for ${VERSION}: ${title}")
endif()

file(READ ${SOURCE}/${METAINFO} metainfo)
string(REGEX MATCH "<release version=\"[^\"]*\"( date=\"([^\"]*)\")?" latest "${metainfo}")
set(metainfo_date "${CMAKE_MATCH_2}")
if(NOT latest MATCHES "^<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metadata's latest release is not ${VERSION}: ${latest}")
endif()

file(STRINGS ${SOURCE}/share/debian/changelog entries REGEX "^tesselcraft \\(")
list(GET entries 0 newest)
if(NOT newest MATCHES "^tesselcraft \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's newest entry is not ${VERSION}: ${newest}")
endif()
# Its trailer line: " -- name <address>  Thu, 24 Dec 2026 02:00:00 +0000".
file(STRINGS ${SOURCE}/share/debian/changelog trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " _ "${trailer}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
set(day "${CMAKE_MATCH_1}")
if(month LESS 10)
  set(month "0${month}")
endif()
if(day LESS 10)
  set(day "0${day}")
endif()
set(debian_date "${CMAKE_MATCH_3}-${month}-${day}")

# Keep a Changelog: "## [1.0.0] - 2026-12-24", after "## [Unreleased]" when there is one.
file(STRINGS ${SOURCE}/CHANGELOG.md releases REGEX "^## \\[[0-9]")
list(GET releases 0 release)
if(NOT release MATCHES "^## \\[${VERSION}\\] - ([0-9-]+)$")
  message(FATAL_ERROR "CHANGELOG.md's newest release is not ${VERSION}: ${release}")
endif()
set(changelog_date "${CMAKE_MATCH_1}")
if(NOT changelog_date STREQUAL metainfo_date OR NOT changelog_date STREQUAL debian_date)
  message(FATAL_ERROR "release ${VERSION} has different dates: CHANGELOG.md ${changelog_date}, "
    "the metadata ${metainfo_date}, the package's changelog ${debian_date}")
endif()
