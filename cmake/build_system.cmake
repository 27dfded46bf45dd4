# Checks of the build itself: the package sets of scripts/install-deps, the test names, and
# a make with nothing to do.
if(TESSELCRAFT_TESTS)
  add_test(NAME InstallDeps.SetsHoldWhatTheirCommandsNeedAndNoMore
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/build_system/install_deps_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(InstallDeps.SetsHoldWhatTheirCommandsNeedAndNoMore PROPERTIES
    SKIP_RETURN_CODE 77)
  add_test(NAME TestNames.ReadAsWhatTheyCheckAndStayTheSame
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/build_system/test_names_test.sh
      $<TARGET_FILE:tesselcraft_tests> $<TARGET_FILE:tesselcraft_window_tests>)
  add_test(NAME Make.WithNothingToDoPrintsNothing
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/build_system/no_op_build_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(Make.WithNothingToDoPrintsNothing PROPERTIES SKIP_RETURN_CODE 77
    TIMEOUT 600)
endif()
