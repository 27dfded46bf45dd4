# Benchmarks of the shape tools' preview, which is redrawn on every pass of their loops.
if(TESSELCRAFT_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(shape_preview_bench bench/shape_preview_bench.cpp)
  target_link_libraries(shape_preview_bench PRIVATE tesselcraft_core host_script
    benchmark::benchmark benchmark::benchmark_main)
endif()
