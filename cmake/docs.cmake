# The documentation: the README, CHANGELOG.md and the pages under docs/. Their links and
# anchors resolve, the commands they show run (in a copy of the repository, with this build's
# programs, building nothing), and the keys and options they, the manual page and --help
# give agree.
if(TESSELCRAFT_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME Docs.LinksAndAnchorsResolve
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/docs/links_test.py
        --source ${CMAKE_SOURCE_DIR})
    add_test(NAME Docs.CommandsInCodeBlocksRun
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/docs/commands_test.py
        --source ${CMAKE_SOURCE_DIR} --programs ${CMAKE_BINARY_DIR})
    set_tests_properties(Docs.CommandsInCodeBlocksRun PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
    add_test(NAME Docs.KeysAndOptionsAgreeWithHelp
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/docs/help_agreement_test.py
        --source ${CMAKE_SOURCE_DIR} --programs ${CMAKE_BINARY_DIR})
  else()
    message(STATUS "The documentation's tests need Python 3; they are left out")
  endif()
endif()
