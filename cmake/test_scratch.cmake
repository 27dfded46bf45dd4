# Every test runs with HOME, the XDG folders and TMPDIR in one scratch folder of the build,
# made before the first test and removed after the last whether the tests pass or fail, so
# that what the programs under test write (browser profiles, audio and GPU caches, temporary
# files) never reaches the real home folder or /tmp; the last test checks that it did not.
if(TESSELCRAFT_TESTS)
  set(TESSELCRAFT_TEST_SCRATCH ${CMAKE_BINARY_DIR}/test-scratch)
  set(scratch ${TESSELCRAFT_TEST_SCRATCH})
  set(TESSELCRAFT_TEST_ENVIRONMENT HOME=${scratch}/home XDG_CONFIG_HOME=${scratch}/config
    XDG_CACHE_HOME=${scratch}/cache XDG_DATA_HOME=${scratch}/data XDG_STATE_HOME=${scratch}/state
    XDG_RUNTIME_DIR=${scratch}/runtime TMPDIR=${scratch}/tmp)

  # These two see the real home folder.
  add_test(NAME TestScratch.Make
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scratch/test_scratch.sh make ${scratch})
  add_test(NAME TestScratch.RealHomeAndTmpAreAsTheyWere
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scratch/test_scratch.sh check ${scratch})
  set_tests_properties(TestScratch.Make PROPERTIES FIXTURES_SETUP test_scratch)
  set_tests_properties(TestScratch.RealHomeAndTmpAreAsTheyWere PROPERTIES
    FIXTURES_CLEANUP test_scratch)

  # Once every feature has added its tests: those added here directly get the scratch now,
  # those GoogleTest lists when ctest reads them, through a file ctest includes after the lists.
  function(tesselcraft_tests_into_the_scratch)
    get_property(tests DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TESTS)
    list(REMOVE_ITEM tests TestScratch.Make TestScratch.RealHomeAndTmpAreAsTheyWere)
    if(tests)
      set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${TESSELCRAFT_TEST_ENVIRONMENT})
      set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED test_scratch)
    endif()
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    set(lists)
    foreach(target ${targets})
      string(APPEND lists " \${${target}_TESTS}")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_scratch_properties.cmake CONTENT
"foreach(test IN ITEMS${lists})
  set_tests_properties(\"\${test}\" PROPERTIES
    ENVIRONMENT \"${TESSELCRAFT_TEST_ENVIRONMENT}\" FIXTURES_REQUIRED test_scratch)
endforeach()
" @ONLY)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
      ${CMAKE_BINARY_DIR}/test_scratch_properties.cmake)
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tesselcraft_tests_into_the_scratch)
endif()
