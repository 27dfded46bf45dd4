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
    PkgConfig::PNG GTest::gtest GTest::gtest_main)
  if(X11_FOUND)
    target_link_libraries(tesselcraft_window_tests PRIVATE PkgConfig::X11)
  endif()
  target_compile_definitions(tesselcraft_window_tests PRIVATE
    TESSELCRAFT_BINARY="$<TARGET_FILE:tesselcraft>"
    REPLAY_BINARY="$<TARGET_FILE:tesselcraft-replay>")
  add_dependencies(tesselcraft_window_tests tesselcraft tesselcraft-replay)
  gtest_discover_tests(tesselcraft_window_tests DISCOVERY_TIMEOUT 60)
endif()

# Installed beside the executables: a desktop entry, an icon and the manual page.
include(GNUInstallDirs)

# The icon is the project's sample tile, laid out 3x3 by the converter.
set(TESSELCRAFT_ICON ${CMAKE_BINARY_DIR}/tesselcraft.png)
add_custom_command(OUTPUT ${TESSELCRAFT_ICON}
  COMMAND tesselcraft-convert png ${CMAKE_SOURCE_DIR}/docs/sample.tile ${TESSELCRAFT_ICON}
    --scale 4 --repeat 3x3
  DEPENDS tesselcraft-convert ${CMAKE_SOURCE_DIR}/docs/sample.tile
  COMMENT "Drawing the icon from the sample tile")
set(TESSELCRAFT_MANUAL ${CMAKE_BINARY_DIR}/tesselcraft.6.gz)
add_custom_command(OUTPUT ${TESSELCRAFT_MANUAL}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/share/tesselcraft.6 > ${TESSELCRAFT_MANUAL}
  DEPENDS ${CMAKE_SOURCE_DIR}/share/tesselcraft.6
  VERBATIM)
add_custom_target(tesselcraft_desktop_files ALL DEPENDS ${TESSELCRAFT_ICON} ${TESSELCRAFT_MANUAL})

install(FILES share/tesselcraft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSELCRAFT_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
install(FILES ${TESSELCRAFT_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TESSELCRAFT_TESTS)
  # The manual page renders without a warning.
  find_program(GROFF_EXECUTABLE groff)
  if(GROFF_EXECUTABLE)
    add_test(NAME ManualPage.RendersWithoutWarnings
      COMMAND ${GROFF_EXECUTABLE} -man -Tutf8 -ww -z ${CMAKE_SOURCE_DIR}/share/tesselcraft.6)
    set_tests_properties(ManualPage.RendersWithoutWarnings PROPERTIES
      FAIL_REGULAR_EXPRESSION "warning|error")
  endif()
endif()

# `make package`: a Debian package whose dependencies dpkg-shlibdeps finds from the
# libraries the executables link, the runtime libraries only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesselcraft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keyboard-only pixel editor for one 20x20 tile in 256 colours")
set(CPACK_PACKAGE_DESCRIPTION
  "Tesselcraft edits one 20x20 tile in 256 colours on an emulated VGA mode-13h screen,\nwith a magnified view, pixel tools, lines, boxes and circles with a live preview,\na palette grid and a tessellation view that shows the tile repeated 3x3.")
set(CPACK_PACKAGE_CONTACT "Tesselcraft developers <tesselcraft@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
