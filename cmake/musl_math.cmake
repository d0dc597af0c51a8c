# One set of double-precision elementary functions for the whole build:
# musl_math/ compiles them, and this file makes every executable take them.
#
# musl_math is a set of object files, linked into every executable itself,
# so the executable defines each function and the linker never takes the
# system C library's (nor the interceptor a sanitizer runtime, linked ahead of
# everything, holds of sincos). Natively the executable exports those that
# shared libraries call, and they (NLopt, cairo) bind their calls to them
# too. The compiler is told not to treat the functions as built-ins anywhere,
# so that no call is folded at compile time (GCC folds with MPFR, clang with
# the machine's own libm) or rewritten (pow(x, 2) into x*x, sin and cos into
# sincos) differently by the two compilers.
#
# Only functions whose results IEEE 754 does not fix are here: sqrt, fma,
# fmod, floor, round, nextafter, ldexp and the like are exact in every C
# library and stay the system's.

set(RFKIT_MUSL_FUNCTIONS
  acos acosh asin asinh atan atan2 atanh cbrt cos cosh erf erfc exp exp2 expm1
  hypot log log10 log1p log2 pow sin sincos sinh tan tanh cabs carg)

set(RFKIT_MUSL_NO_BUILTINS)
foreach(name IN LISTS RFKIT_MUSL_FUNCTIONS)
  list(APPEND RFKIT_MUSL_NO_BUILTINS -fno-builtin-${name})
endforeach()

# rfkit_use_musl_math(): call once in the top folder, before any folder with
# targets is added.
macro(rfkit_use_musl_math)
  add_compile_options(${RFKIT_MUSL_NO_BUILTINS})
endmacro()

# rfkit_link_musl_math(<folder>): links musl_math into every executable of
# <folder> and the folders below it; call it once at the end of the top folder.
function(rfkit_link_musl_math folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
      target_link_libraries(${target} PRIVATE musl_math)
      # The native build's qsort_r is NLopt's own sort (nlopt_sort/).
      if(TARGET nlopt_sort)
        target_link_libraries(${target} PRIVATE nlopt_sort)
      endif()
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    rfkit_link_musl_math(${below})
  endforeach()
endfunction()

# MPFR, for the tests that measure the math libraries' accuracy (the test set
# of setup/packages); rfkit_mpfr is missing where it is not installed.
if(BUILD_TESTING)
  find_library(RFKIT_MPFR_LIBRARY mpfr)
  find_library(RFKIT_GMP_LIBRARY gmp)
  find_path(RFKIT_MPFR_INCLUDE mpfr.h)
  if(RFKIT_MPFR_LIBRARY AND RFKIT_GMP_LIBRARY AND RFKIT_MPFR_INCLUDE)
    add_library(rfkit_mpfr INTERFACE IMPORTED)
    set_target_properties(rfkit_mpfr PROPERTIES
      INTERFACE_LINK_LIBRARIES "${RFKIT_MPFR_LIBRARY};${RFKIT_GMP_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES ${RFKIT_MPFR_INCLUDE})
  endif()
endif()
