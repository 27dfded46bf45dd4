# tesselcraft-convert: the command-line converter between the editor's files and PNG
# images, tile sheets and other programs' palettes. It needs the image library and the
# default palette only.
file(GLOB CONVERT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/convert/*.cpp)
add_library(tesselcraft_convert OBJECT ${CONVERT_SOURCES})
target_include_directories(tesselcraft_convert PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tesselcraft_convert PUBLIC tesselcraft_image)
target_link_libraries(tesselcraft_convert PRIVATE tesselcraft_version)

# The default palette is compiled in on its own, since the tests get it from the core.
add_executable(tesselcraft-convert ${CMAKE_SOURCE_DIR}/app/convert.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/default_palette.cpp)
target_link_libraries(tesselcraft-convert PRIVATE tesselcraft_convert tesselcraft_image)

install(TARGETS tesselcraft-convert RUNTIME DESTINATION bin)

if(TESSELCRAFT_TESTS)
  target_link_libraries(tesselcraft_tests PRIVATE tesselcraft_convert)
  target_compile_definitions(tesselcraft_tests PRIVATE
    CONVERT_BINARY="$<TARGET_FILE:tesselcraft-convert>")
  add_dependencies(tesselcraft_tests tesselcraft-convert)
endif()
