# The page in a real browser: the test builds the web target (web/build.sh, into build-web/
# beside this build) and drives headless Chromium against tesselcraft-replay. It is skipped,
# and says why, where Chromium or Emscripten is missing.
if(TESSELCRAFT_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME web_browser
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
        --source ${CMAKE_SOURCE_DIR} --replay $<TARGET_FILE:tesselcraft-replay>
        --web-build ${CMAKE_SOURCE_DIR}/build-web)
    set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS web)
  else()
    message(STATUS "The browser test needs Python 3; it is left out")
  endif()
endif()
