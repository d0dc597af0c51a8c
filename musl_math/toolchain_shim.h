/* Compiles musl's math sources against the toolchain's own C headers (glibc's
 * natively, Emscripten's in the WebAssembly build), given to every source with
 * -include. musl's internal names are renamed after the system's <math.h> is
 * read, so that they neither clash with that header's own declarations of the
 * same names nor with the system library's copies at link time. */
#define _GNU_SOURCE
#include <complex.h>
#include <math.h>

/* What musl's own <features.h> gives its sources. */
#define hidden __attribute__((__visibility__("hidden")))
#define weak_alias(old, new) extern __typeof(old) new __attribute__((__weak__, __alias__(#old)))

#define __rem_pio2_large rfkit_musl_rem_pio2_large
#define __rem_pio2 rfkit_musl_rem_pio2
#define __sin rfkit_musl_sin_kernel
#define __cos rfkit_musl_cos_kernel
#define __tan rfkit_musl_tan_kernel
#define __expo2 rfkit_musl_expo2
#define __rem_pio2f rfkit_musl_rem_pio2f
#define __sindf rfkit_musl_sindf
#define __cosdf rfkit_musl_cosdf
#define __tandf rfkit_musl_tandf
#define __expo2f rfkit_musl_expo2f
#define __rem_pio2l rfkit_musl_rem_pio2l
#define __sinl rfkit_musl_sinl_kernel
#define __cosl rfkit_musl_cosl_kernel
#define __tanl rfkit_musl_tanl_kernel
#define __polevll rfkit_musl_polevll
#define __p1evll rfkit_musl_p1evll
#define __signgam rfkit_musl_signgam
#define __lgamma_r rfkit_musl_lgamma_r
#define __lgammaf_r rfkit_musl_lgammaf_r
#define __ldexp_cexp rfkit_musl_ldexp_cexp
#define __ldexp_cexpf rfkit_musl_ldexp_cexpf
#define __math_xflowf rfkit_musl_math_xflowf
#define __math_uflowf rfkit_musl_math_uflowf
#define __math_oflowf rfkit_musl_math_oflowf
#define __math_divzerof rfkit_musl_math_divzerof
#define __math_invalidf rfkit_musl_math_invalidf
#define __math_xflow rfkit_musl_math_xflow
#define __math_uflow rfkit_musl_math_uflow
#define __math_oflow rfkit_musl_math_oflow
#define __math_divzero rfkit_musl_math_divzero
#define __math_invalid rfkit_musl_math_invalid
#define __math_invalidl rfkit_musl_math_invalidl
#define __exp_data rfkit_musl_exp_data
#define __log_data rfkit_musl_log_data
#define __log2_data rfkit_musl_log2_data
#define __pow_log_data rfkit_musl_pow_log_data
