# tesselcraft-convert: the command-line converter between the editor's files and PNG
# images, tile sheets, other programs' palettes, and the palette's colour cycling as GIF and
# frames. It needs the image library, giflib, the default palette and the cycling rule only.
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
file(GLOB CONVERT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/convert/*.cpp)
add_library(tesselcraft_convert OBJECT ${CONVERT_SOURCES})
target_include_directories(tesselcraft_convert PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tesselcraft_convert PUBLIC tesselcraft_image PkgConfig::GIF)
target_link_libraries(tesselcraft_convert PRIVATE tesselcraft_version)

# The default palette, the cycling rule and the whole write, compiled on their own for the
# programs that link the converter without the core (the tests get them from the core).
add_library(tesselcraft_convert_from_core OBJECT
  ${CMAKE_SOURCE_DIR}/src/platform/default_palette.cpp ${CMAKE_SOURCE_DIR}/src/platform/write_all.cpp
  ${CMAKE_SOURCE_DIR}/src/cycling/cycle_rule.cpp ${CMAKE_SOURCE_DIR}/src/cycling/cycle_file.cpp)
target_include_directories(tesselcraft_convert_from_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_executable(tesselcraft-convert ${CMAKE_SOURCE_DIR}/app/convert.cpp)
target_link_libraries(tesselcraft-convert PRIVATE tesselcraft_convert tesselcraft_convert_from_core
  tesselcraft_image)

install(TARGETS tesselcraft-convert RUNTIME DESTINATION bin)

if(TESSELCRAFT_TESTS)
  target_link_libraries(tesselcraft_tests PRIVATE tesselcraft_convert)
  target_compile_definitions(tesselcraft_tests PRIVATE
    CONVERT_BINARY="$<TARGET_FILE:tesselcraft-convert>" DOCS_FOLDER="${CMAKE_SOURCE_DIR}/docs")
  add_dependencies(tesselcraft_tests tesselcraft-convert)
endif()
