# The build's shapes, one helper each: a library, a program, its unit tests,
# its transcript cases and a benchmark. Every folder's CMakeLists.txt is a
# few calls of these.
#
# A folder with a library (console/, cli/, programs/matchchart/display/):
#
#   rfkit_library(cli
#     SOURCES quantity.cpp sweep.cpp            # compiled once, into the library
#     PUBLIC_HEADERS quantity.hpp sweep.hpp     # what other targets may include
#     LIBRARIES CLI11::CLI11 nlohmann_json::nlohmann_json
#     TESTS quantity_test.cpp sweep_test.cpp    # one GoogleTest program, cli_test
#     TEST_HEADERS testing/usage_matchers.hpp)  # helpers every unit test may use
#
#   A package the library needs is found in that folder's CMakeLists.txt
#   (find_package(CLI11 REQUIRED CONFIG)) before the call. LIBRARIES are
#   linked PUBLIC (users of the library get them too), PRIVATE_LIBRARIES
#   only by the library itself; TEST_LIBRARIES go to the tests alone.
#
# A program folder (programs/<name>/, listed in programs/programs.txt):
#
#   rfkit_program(lossnet
#     SOURCES dialogue.cpp pad.cpp command_line.cpp  # into library lossnet_program
#     LIBRARIES console cli
#     TESTS pad_test.cpp command_line_test.cpp       # into lossnet_test
#     TRANSCRIPTS transcripts)                       # every transcripts/*.case
#
#   The program itself is main.cpp linked with <name>_program, so the
#   formulas are compiled once and the tests run the very same objects. The
#   helper also registers the program's soak run, and installs the program
#   and man/<name>.1.
#
# Includes are spelled from the repository root ("console/console.hpp",
# "programs/lossnet/pad.hpp"), yet no target exports the repository root:
# each library stages its headers as symlinks under the build folder, at
# their root-relative paths, in two trees:
#   include/<library>/          its PUBLIC_HEADERS, exported to its users
#   include-private/<library>/  all its HEADERS, seen by its own sources and tests
# HEADERS defaults to x.hpp of each source x.cpp and the header-only files
# beside them, and PUBLIC_HEADERS to HEADERS. TEST_HEADERS (helpers for
# tests, such as a failure matcher or a picture decoder) are seen by every
# unit test, in include-tests/<library>/, and by no library. So a file
# reaches only its own library's headers and the public headers of the
# libraries it links: an upward include, or one into another library's
# internals, fails to compile (tests/layering checks that). A test or fuzz
# target of a library's internals says so with
# rfkit_internals(<target> <library>).
#
# Tests are built only with BUILD_TESTING (on by default, off by itself
# when GoogleTest is missing), so the programs build and install without it.

# rfkit_stage_headers(<folder> <headers...>)
# Symlinks each header under <folder> at its path from the repository root.
function(rfkit_stage_headers folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
               OUTPUT_VARIABLE absolute)
    cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH parent)
    file(MAKE_DIRECTORY ${folder}/${parent})
    file(CREATE_LINK ${absolute} ${folder}/${relative} SYMBOLIC)
  endforeach()
endfunction()

# rfkit_internals(<target> <library>)
# Lets <target> (a test, benchmark or fuzz target of <library>) include the
# library's internal headers too.
function(rfkit_internals target library)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include-private/${library})
endfunction()

# Every unit test links this; libraries add their TEST_HEADERS to it.
add_library(rfkit_test_support INTERFACE)

# rfkit_library(<name> SOURCES <files...>
#               [HEADERS <files...>] [PUBLIC_HEADERS <files...>] [TEST_HEADERS <files...>]
#               [LIBRARIES <targets...>] [PRIVATE_LIBRARIES <targets...>]
#               [TESTS <files...>] [TEST_LIBRARIES <targets...>])
function(rfkit_library name)
  cmake_parse_arguments(ARG "" ""
    "SOURCES;HEADERS;PUBLIC_HEADERS;TEST_HEADERS;LIBRARIES;PRIVATE_LIBRARIES;TESTS;TEST_LIBRARIES" ${ARGN})
  if(NOT ARG_HEADERS)
    # x.hpp of each source x.cpp, and the header-only files beside them; a
    # header whose x.cpp is not among the sources belongs to another library.
    set(own_sources)
    foreach(source IN LISTS ARG_SOURCES)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
                 OUTPUT_VARIABLE absolute)
      list(APPEND own_sources ${absolute})
    endforeach()
    foreach(source IN LISTS own_sources)
      cmake_path(GET source PARENT_PATH folder)
      file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.hpp)
      foreach(header IN LISTS headers)
        cmake_path(REPLACE_EXTENSION header .cpp OUTPUT_VARIABLE its_source)
        if(NOT EXISTS ${its_source} OR its_source IN_LIST own_sources)
          list(APPEND ARG_HEADERS ${header})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES ARG_HEADERS)
    foreach(header IN LISTS ARG_TEST_HEADERS)
      cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
                 OUTPUT_VARIABLE absolute)
      list(REMOVE_ITEM ARG_HEADERS ${absolute})
    endforeach()
  endif()
  if(NOT ARG_PUBLIC_HEADERS)
    set(ARG_PUBLIC_HEADERS ${ARG_HEADERS})
  endif()
  rfkit_stage_headers(${CMAKE_BINARY_DIR}/include/${name} ${ARG_PUBLIC_HEADERS})
  rfkit_stage_headers(${CMAKE_BINARY_DIR}/include-private/${name} ${ARG_HEADERS})
  if(ARG_TEST_HEADERS)
    rfkit_stage_headers(${CMAKE_BINARY_DIR}/include-tests/${name} ${ARG_TEST_HEADERS})
    target_include_directories(rfkit_test_support INTERFACE ${CMAKE_BINARY_DIR}/include-tests/${name})
  endif()

  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include/${name}>
    PRIVATE ${CMAKE_BINARY_DIR}/include-private/${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
  if(ARG_TESTS)
    rfkit_unit_test(${name}_test SOURCES ${ARG_TESTS} LIBRARIES ${name} ${ARG_TEST_LIBRARIES})
    if(TARGET ${name}_test)
      rfkit_internals(${name}_test ${name})
    endif()
  endif()
endfunction()

# rfkit_program(<name> SOURCES <files...> [LIBRARIES <targets...>]
#               [TESTS <files...>] [TEST_LIBRARIES <targets...>]
#               [TRANSCRIPTS <folder>])
function(rfkit_program name)
  cmake_parse_arguments(ARG "" "TRANSCRIPTS"
    "SOURCES;LIBRARIES;TESTS;TEST_LIBRARIES" ${ARGN})
  rfkit_library(${name}_program SOURCES ${ARG_SOURCES} LIBRARIES ${ARG_LIBRARIES})

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_program)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(EXISTS ${PROJECT_SOURCE_DIR}/man/${name}.1)
    install(FILES ${PROJECT_SOURCE_DIR}/man/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  if(ARG_TESTS)
    rfkit_unit_test(${name}_test SOURCES ${ARG_TESTS} LIBRARIES ${name}_program ${ARG_TEST_LIBRARIES})
  endif()
  if(ARG_TRANSCRIPTS)
    rfkit_transcripts(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_TRANSCRIPTS})
  endif()
  if(BUILD_TESTING)
    # A few hundred seeded scripts of random answers: no crash, no hang.
    add_test(NAME soak.${name} COMMAND soak_runner $<TARGET_FILE:${name}> ${name} 300)
    set_tests_properties(soak.${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()

# rfkit_unit_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# Builds a GoogleTest program and registers each of its tests with CTest.
function(rfkit_unit_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} rfkit_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()

# rfkit_transcripts(<program target> <folder>)
# Registers every <folder>/*.case file as one CTest test that pipes the case's
# typed script into the built program and compares the exact bytes written.
function(rfkit_transcripts program folder)
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB cases CONFIGURE_DEPENDS ${folder}/*.case)
  foreach(case IN LISTS cases)
    get_filename_component(case_name ${case} NAME_WE)
    add_test(NAME transcript.${program}.${case_name}
      COMMAND transcript_runner $<TARGET_FILE:${program}> ${case})
    set_tests_properties(transcript.${program}.${case_name} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

# rfkit_benchmark(<name> SOURCES <files...> LIBRARIES <targets...>)
# A Google Benchmark program, built with everything else and run by hand;
# left out when Google Benchmark is not installed.
function(rfkit_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark)
endfunction()
