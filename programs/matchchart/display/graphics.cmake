# The graphics layer of matchchart: the drawing operations, the braille cells
# and the PNG screen dumps in the display library, and the Smith chart in the
# program's parts. Included by programs/matchchart/CMakeLists.txt once it has
# defined matchchart_display (and, for the chart, matchchart_parts).
set(matchchart_graphics_dir ${CMAKE_CURRENT_LIST_DIR}/..)

find_package(PNG REQUIRED)

target_sources(matchchart_display PRIVATE
  ${matchchart_graphics_dir}/display/graphics.cpp
  ${matchchart_graphics_dir}/display/braille.cpp
  ${matchchart_graphics_dir}/display/png_dump.cpp)
target_link_libraries(matchchart_display PUBLIC PNG::PNG)

set(matchchart_graphics_tests
  ${matchchart_graphics_dir}/display/graphics_test.cpp
  ${matchchart_graphics_dir}/display/braille_test.cpp
  ${matchchart_graphics_dir}/display/png_dump_test.cpp)
set(matchchart_graphics_libraries matchchart_display PNG::PNG)
if(TARGET matchchart_parts)
  target_sources(matchchart_parts PRIVATE ${matchchart_graphics_dir}/smith_chart.cpp)
  list(APPEND matchchart_graphics_tests ${matchchart_graphics_dir}/smith_chart_test.cpp)
  list(PREPEND matchchart_graphics_libraries matchchart_parts)
endif()

rfkit_unit_test(matchchart_graphics_test
  SOURCES ${matchchart_graphics_tests}
  LIBRARIES ${matchchart_graphics_libraries})
