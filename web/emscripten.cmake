# The WebAssembly build's settings. C++ exceptions are on everywhere (the
# programs report failures by throwing), and the header-only packages of the
# native build are used as they are: their headers are
# staged under the build folder (never all of /usr/include, whose C library
# headers would shadow Emscripten's own), and small package files stand in
# for the system's, so that the folders' find_package calls find them.
set(RFKIT_HOST_INCLUDE /usr/include CACHE PATH "Where the header-only packages are installed")
set(staged ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder CLI nlohmann fmt fast_float)
  if(NOT EXISTS ${RFKIT_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${RFKIT_HOST_INCLUDE}/${folder} is missing: install the run set of setup/packages")
  endif()
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${RFKIT_HOST_INCLUDE}/${folder} ${staged}/${folder} SYMBOLIC)
endforeach()

foreach(package IN ITEMS CLI11 nlohmann_json)
  set(target ${package}::${package})
  file(WRITE ${CMAKE_BINARY_DIR}/host-packages/${package}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged}\n"
    "    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${staged})\n"
    "endif()\n")
  set(${package}_DIR ${CMAKE_BINARY_DIR}/host-packages/${package} CACHE PATH "" FORCE)
endforeach()
# Eigen's headers live under eigen3/ and are included as <Eigen/...>.
set(eigen_staged ${CMAKE_BINARY_DIR}/host-headers-eigen)
if(NOT EXISTS ${RFKIT_HOST_INCLUDE}/eigen3/Eigen)
  message(FATAL_ERROR "${RFKIT_HOST_INCLUDE}/eigen3/Eigen is missing: install the run set of setup/packages")
endif()
file(MAKE_DIRECTORY ${eigen_staged})
file(CREATE_LINK ${RFKIT_HOST_INCLUDE}/eigen3/Eigen ${eigen_staged}/Eigen SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/host-packages/Eigen3/Eigen3Config.cmake
  "if(NOT TARGET Eigen3::Eigen)\n"
  "  add_library(Eigen3::Eigen INTERFACE IMPORTED)\n"
  "  set_target_properties(Eigen3::Eigen PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${eigen_staged}\n"
  "    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${eigen_staged})\n"
  "endif()\n")
file(WRITE ${CMAKE_BINARY_DIR}/host-packages/Eigen3/Eigen3ConfigVersion.cmake
  "set(PACKAGE_VERSION 3.4.0)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(Eigen3_DIR ${CMAKE_BINARY_DIR}/host-packages/Eigen3 CACHE PATH "" FORCE)

set(RFKIT_FMT_INCLUDE ${staged} CACHE PATH "" FORCE)
set(RFKIT_FAST_FLOAT_INCLUDE ${staged} CACHE PATH "" FORCE)

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# NLopt, built for this toolchain by web/build.sh from the sources of the
# release the native build links.
set(NLopt_DIR ${CMAKE_BINARY_DIR}/nlopt/install/lib/cmake/nlopt CACHE PATH "NLopt built with Emscripten")
if(NOT EXISTS ${NLopt_DIR}/NLoptConfig.cmake)
  message(FATAL_ERROR "${NLopt_DIR} holds no NLopt: web/build.sh builds it (make web)")
endif()
