# Helpers shared by every folder: one each for unit tests, transcript cases
# and benchmarks.

# rfkit_unit_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# Builds a GoogleTest program and registers each of its tests with CTest.
function(rfkit_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()

# rfkit_transcripts(<program target> <folder>)
# Registers every <folder>/*.case file as one CTest test that pipes the case's
# typed script into the built program and compares the exact bytes written.
function(rfkit_transcripts program folder)
  file(GLOB cases CONFIGURE_DEPENDS ${folder}/*.case)
  foreach(case IN LISTS cases)
    get_filename_component(case_name ${case} NAME_WE)
    add_test(NAME transcript.${program}.${case_name}
      COMMAND transcript_runner $<TARGET_FILE:${program}> ${case})
    set_tests_properties(transcript.${program}.${case_name} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

# rfkit_benchmark(<name> SOURCES <files...> LIBRARIES <targets...>)
# A Google Benchmark program, built with everything else and run by hand.
function(rfkit_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark)
endfunction()
