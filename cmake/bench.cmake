# Benchmarks, built with -DTESSELCRAFT_BENCH=ON (make bench: a Release build in build-bench/).
if(TESSELCRAFT_BENCH)
  find_package(benchmark REQUIRED)
  # The figures against their floors, printed as one table.
  add_executable(tesselcraft_bench bench/figures_bench.cpp)
  target_link_libraries(tesselcraft_bench PRIVATE tesselcraft_core host_script benchmark::benchmark)
  target_compile_definitions(tesselcraft_bench PRIVATE
    REPLAY_BINARY="$<TARGET_FILE:tesselcraft-replay>" TESSELCRAFT_BINARY="$<TARGET_FILE:tesselcraft>")
  add_dependencies(tesselcraft_bench tesselcraft-replay tesselcraft)
  # The shape previews over more radii and options.
  add_executable(shape_preview_bench bench/shape_preview_bench.cpp)
  target_link_libraries(shape_preview_bench PRIVATE tesselcraft_core host_script
    benchmark::benchmark benchmark::benchmark_main)
  # The recovery file: one write, the record, the check at an idle wait.
  add_executable(recovery_bench bench/recovery_bench.cpp)
  target_link_libraries(recovery_bench PRIVATE tesselcraft_core host_script
    benchmark::benchmark benchmark::benchmark_main)
  # Tile sheets of 1,000 tiles: laid out, written as a PNG, cut back into tiles.
  add_executable(sheet_bench bench/sheet_bench.cpp)
  target_link_libraries(sheet_bench PRIVATE tesselcraft_convert tesselcraft_convert_from_core
    tesselcraft_image benchmark::benchmark benchmark::benchmark_main)
  # The animated GIF of 1,000 frames of colour cycling.
  add_executable(cycle_gif_bench bench/cycle_gif_bench.cpp)
  target_link_libraries(cycle_gif_bench PRIVATE tesselcraft_convert tesselcraft_convert_from_core
    tesselcraft_image benchmark::benchmark benchmark::benchmark_main)
endif()
