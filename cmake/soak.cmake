# The soak test: a million seeded random keys through tesselcraft-replay. It takes long,
# so it carries the label "long", which `make test` leaves out and `make soak` runs.
if(TESSELCRAFT_TESTS)
  add_executable(tesselcraft_soak tests/soak/soak_test.cpp)
  target_link_libraries(tesselcraft_soak PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(tesselcraft_soak PRIVATE
    REPLAY_BINARY="$<TARGET_FILE:tesselcraft-replay>")
  add_dependencies(tesselcraft_soak tesselcraft-replay)
  add_test(NAME soak COMMAND tesselcraft_soak)
  set_tests_properties(soak PROPERTIES LABELS long TIMEOUT 1800)
endif()
