# The page in real browsers: each test builds the site (web/build.sh, into build-web/ beside
# this build) and drives one engine against tesselcraft-replay. A test is skipped, and says
# why, where its engine or Emscripten is missing. web_site checks the site folder, its icons
# against the desktop's and the headers make serve sends, without a browser.
if(TESSELCRAFT_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    foreach(engine chromium firefox webkit)
      add_test(NAME web_browser_${engine}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
          --engine ${engine} --source ${CMAKE_SOURCE_DIR}
          --replay $<TARGET_FILE:tesselcraft-replay> --web-build ${CMAKE_SOURCE_DIR}/build-web)
      set_tests_properties(web_browser_${engine} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
        LABELS web)
    endforeach()
    add_test(NAME web_site
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/site_test.py
        --source ${CMAKE_SOURCE_DIR} --web-build ${CMAKE_SOURCE_DIR}/build-web
        --desktop-icons ${CMAKE_BINARY_DIR}/icons)
    set_tests_properties(web_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS web)
  else()
    message(STATUS "The browser tests need Python 3; they are left out")
  endif()
endif()
