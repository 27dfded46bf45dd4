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
