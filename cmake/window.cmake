# The window host: its own tests (the main test binary links the script host), the
# end-to-end test under a real X server, the install rules and the Debian package.

if(TESSELCRAFT_TESTS)
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS tests/sdl/*.cpp)
  if(NOT X11_FOUND)
    list(FILTER WINDOW_TEST_SOURCES EXCLUDE REGEX "x_session|end_to_end")
  endif()
  add_executable(tesselcraft_window_tests ${WINDOW_TEST_SOURCES}
    src/platform/script/key_script.cpp)
  target_include_directories(tesselcraft_window_tests PRIVATE tests/sdl)
  target_link_libraries(tesselcraft_window_tests PRIVATE tesselcraft_core host_sdl
    tesselcraft_version PkgConfig::PNG GTest::gtest GTest::gtest_main)
  if(X11_FOUND)
    target_link_libraries(tesselcraft_window_tests PRIVATE PkgConfig::X11)
  endif()
  target_compile_definitions(tesselcraft_window_tests PRIVATE
    TESSELCRAFT_BINARY="$<TARGET_FILE:tesselcraft>"
    REPLAY_BINARY="$<TARGET_FILE:tesselcraft-replay>")
  add_dependencies(tesselcraft_window_tests tesselcraft tesselcraft-replay)
  gtest_discover_tests(tesselcraft_window_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endif()

# Installed beside the executables: a desktop entry, AppStream metadata, the icon at the
# hicolor sizes, the manual page (and links to it for the other two programs), and the
# copyright and changelog a Debian package carries.
include(GNUInstallDirs)
set(TESSELCRAFT_METAINFO share/example.tesselcraft.tesselcraft.metainfo.xml)

# The icon: the sample tile repeated, drawn sharp at each size by a build-time tool.
add_executable(make_icon tools/make_icon.cpp tools/icon_pixels.cpp src/platform/default_palette.cpp)
target_link_libraries(make_icon PRIVATE tesselcraft_image)
if(TESSELCRAFT_TESTS)
  target_compile_definitions(tesselcraft_tests PRIVATE MAKE_ICON_BINARY="$<TARGET_FILE:make_icon>"
    SAMPLE_TILE="${CMAKE_SOURCE_DIR}/docs/sample.tile")
  add_dependencies(tesselcraft_tests make_icon)
endif()
set(TESSELCRAFT_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TESSELCRAFT_ICONS)
foreach(size ${TESSELCRAFT_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/tesselcraft.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND make_icon ${CMAKE_SOURCE_DIR}/docs/sample.tile ${size} ${icon}
    DEPENDS make_icon ${CMAKE_SOURCE_DIR}/docs/sample.tile
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND TESSELCRAFT_ICONS ${icon})
endforeach()

# Manual pages are installed compressed as Debian wants them, with no time stamp in the
# archive so that builds are reproducible.
set(TESSELCRAFT_MANUALS)
function(tesselcraft_manual output source)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${output}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${source} > ${CMAKE_BINARY_DIR}/man/${output}.gz
    DEPENDS ${source}
    VERBATIM)
  set(TESSELCRAFT_MANUALS ${TESSELCRAFT_MANUALS} ${CMAKE_BINARY_DIR}/man/${output}.gz PARENT_SCOPE)
endfunction()
tesselcraft_manual(tesselcraft.6 ${CMAKE_SOURCE_DIR}/share/tesselcraft.6)
# The page tells of all three programs; the other two names lead to it.
tesselcraft_manual(tesselcraft-replay.6 ${CMAKE_SOURCE_DIR}/share/manual-link.6)
tesselcraft_manual(tesselcraft-convert.6 ${CMAKE_SOURCE_DIR}/share/manual-link.6)
set(TESSELCRAFT_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${TESSELCRAFT_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/share/debian/changelog > ${TESSELCRAFT_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/share/debian/changelog
  VERBATIM)
add_custom_target(tesselcraft_desktop_files ALL
  DEPENDS ${TESSELCRAFT_ICONS} ${TESSELCRAFT_MANUALS} ${TESSELCRAFT_CHANGELOG})

install(FILES share/tesselcraft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSELCRAFT_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TESSELCRAFT_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES share/debian/copyright ${TESSELCRAFT_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TESSELCRAFT_TESTS)
  # The manual page renders without a warning, through groff and through man.
  find_program(GROFF_EXECUTABLE groff)
  if(GROFF_EXECUTABLE)
    add_test(NAME ManualPage.RendersWithoutWarnings
      COMMAND ${GROFF_EXECUTABLE} -man -Tutf8 -ww -z ${CMAKE_SOURCE_DIR}/share/tesselcraft.6)
    set_tests_properties(ManualPage.RendersWithoutWarnings PROPERTIES
      FAIL_REGULAR_EXPRESSION "warning|error")
  endif()
  find_program(MAN_EXECUTABLE man)
  if(MAN_EXECUTABLE)
    add_test(NAME ManualPage.ManShowsItWithoutWarnings
      COMMAND sh -c "MANWIDTH=80 \"$0\" --warnings -E UTF-8 -l \"$1\" > /dev/null"
        ${MAN_EXECUTABLE} ${CMAKE_SOURCE_DIR}/share/tesselcraft.6)
    set_tests_properties(ManualPage.ManShowsItWithoutWarnings PROPERTIES
      FAIL_REGULAR_EXPRESSION ".")
  endif()
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME DesktopEntry.Validates
      COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/share/tesselcraft.desktop)
    # Hints are printed and pass; any of them is worth fixing.
    set_tests_properties(DesktopEntry.Validates PROPERTIES FAIL_REGULAR_EXPRESSION ".")
  endif()
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    # Offline: the screenshot and home page addresses are checked for form, not fetched.
    add_test(NAME Metainfo.Validates
      COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${CMAKE_SOURCE_DIR}/${TESSELCRAFT_METAINFO})
  endif()
  add_test(NAME Version.IsTheSameEverywhere
    COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DSOURCE=${CMAKE_SOURCE_DIR}
      -DMETAINFO=${TESSELCRAFT_METAINFO}
      "-DPROGRAMS=$<TARGET_FILE:tesselcraft>,$<TARGET_FILE:tesselcraft-replay>,$<TARGET_FILE:tesselcraft-convert>"
      -P ${CMAKE_SOURCE_DIR}/tests/install/check_versions.cmake)
  add_test(NAME Install.PrefixAndDestdirRunFromTheStagedTree
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/staged_install_test.sh ${CMAKE_BINARY_DIR}
      ${PROJECT_VERSION})
  find_program(LINTIAN_EXECUTABLE lintian)
  find_program(DPKG_DEB_EXECUTABLE dpkg-deb)
  if(LINTIAN_EXECUTABLE AND DPKG_DEB_EXECUTABLE)
    add_test(NAME Package.LintianFindsNoErrors
      COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR}
        ${PROJECT_VERSION})
    # Building and checking the package takes a while; nothing else waits on it.
    set_tests_properties(Package.LintianFindsNoErrors PROPERTIES TIMEOUT 300)
  endif()
endif()

# `make package`: a Debian package whose dependencies dpkg-shlibdeps finds from the
# libraries the executables link, the runtime libraries only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesselcraft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keyboard-only pixel editor for one 20x20 tile in 256 colours")
# The long description, after the summary; CPack indents it and marks the empty line as
# Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tesselcraft edits one tile of 20x20 pixels in 256 colours on an emulated VGA
mode 13h screen, from the keyboard alone: a magnified view with pixel tools,
lines, boxes and circles with a live preview, a palette grid with palette
editing, undo and redo, and a tessellation view that shows the tile repeated.

tesselcraft-replay runs the editor without a window from a key script and
writes its screen; tesselcraft-convert brings tiles and palettes to and from
PNG images, tile sheets with tilesets for the map editor Tiled, and the
palette formats of other programs (GIMP, JASC-PAL, RIFF, .hex, Paint.NET,
Adobe .ase, .aco and .act, PNG palette images).")
set(CPACK_PACKAGE_CONTACT "Tesselcraft developers <maintainers@tesselcraft.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tesselcraft.example/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Directories as Debian packages them: rwxr-xr-x, owned by root.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
