# Coverage-guided fuzz targets (libFuzzer), one executable per fuzz/*_fuzzer.cpp.
#
# They need clang: configure a build directory of their own, for example
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTESSELCRAFT_FUZZ=ON
#         -DTESSELCRAFT_TESTS=OFF
# In such a build the editor's own code and the converter's are instrumented for coverage
# and built with AddressSanitizer and UndefinedBehaviorSanitizer; the other executables are
# left out of the default target.
option(TESSELCRAFT_FUZZ "Build the libFuzzer fuzz targets (clang only)" OFF)

if(TESSELCRAFT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSELCRAFT_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()

  set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  foreach(library tesselcraft_core host_script tesselcraft_convert tesselcraft_image)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
  endforeach()
  # Every other executable, whichever feature file defines it and in whatever order, links
  # the sanitizers' runtime in case it uses the instrumented code, and is built only on
  # request.
  function(tesselcraft_fuzz_set_aside_other_programs)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE" AND NOT target MATCHES "_fuzzer$")
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tesselcraft_fuzz_set_aside_other_programs)

  file(GLOB FUZZ_SUPPORT_SOURCES CONFIGURE_DEPENDS fuzz/support/*.cpp)
  add_library(fuzz_support OBJECT ${FUZZ_SUPPORT_SOURCES})
  target_include_directories(fuzz_support PUBLIC src fuzz)
  # Not instrumented for coverage: the checks would steer the fuzzer and slow it down.
  target_compile_options(fuzz_support PRIVATE ${FUZZ_SANITIZERS})

  file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzzer.cpp)
  foreach(source ${FUZZ_TARGET_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE fuzz_support tesselcraft_core host_script
      tesselcraft_convert tesselcraft_image)
  endforeach()

  # Writes the seed corpora of fuzz/corpus/ afresh from their readable sources.
  add_executable(fuzz_seeds fuzz/seeds/make_seeds.cpp)
  target_compile_options(fuzz_seeds PRIVATE ${FUZZ_SANITIZERS})
  target_link_options(fuzz_seeds PRIVATE -fsanitize=address,undefined)
  target_link_libraries(fuzz_seeds PRIVATE fuzz_support tesselcraft_core host_script
    tesselcraft_convert tesselcraft_image)
  set_target_properties(fuzz_seeds PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
