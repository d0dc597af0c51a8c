/* qsort_r (the GNU form) as NLopt's own sort: the WebAssembly build's NLopt,
 * whose C library has no qsort_r, sorts with the Bentley-McIlroy quicksort
 * in its src/util/qsort_r.c, while the native NLopt calls the C library's
 * (glibc's merge sort). Two sorts may leave equal keys in another order, and
 * subplex (LN_SBPLX) sorts its coordinates by their progress, often equal,
 * so the two builds' searches part. The native executables define qsort_r as
 * that same quicksort, and NLopt's calls bind to it. */
#include <stddef.h>

typedef int bsd_compare(void *, const void *, const void *);
void qsort_r_fallback(void *base, size_t count, size_t size, void *thunk, bsd_compare *compare);

struct gnu_comparison {
  int (*compare)(const void *, const void *, void *);
  void *argument;
};

static int as_bsd(void *thunk, const void *a, const void *b) {
  const struct gnu_comparison *c = thunk;
  return c->compare(a, b, c->argument);
}

void qsort_r(void *base, size_t count, size_t size, int (*compare)(const void *, const void *, void *),
             void *argument) {
  struct gnu_comparison c = {compare, argument};
  qsort_r_fallback(base, count, size, &c, as_bsd);
}
