/* What NLopt's configure would find here, as far as its src/util/qsort_r.c
 * and the headers it includes ask: C99's copysign; no qsort_r, so that the
 * file compiles its own sort (the one this folder is for). */
#define HAVE_COPYSIGN 1
