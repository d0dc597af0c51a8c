// Every executable of the build takes its double-precision elementary
// functions from musl_math, not from the system's C library: this test
// program, linked like every other, finds them in its own image, and the
// dynamic linker's global scope, through which shared libraries such as
// NLopt bind their calls, finds those very copies, even where a sanitizer's
// runtime, linked ahead of everything, holds an interceptor of one of them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void* address_of(double (*f)(double)) { return reinterpret_cast<void*>(f); }
void* address_of(double (*f)(double, double)) { return reinterpret_cast<void*>(f); }

std::string image_of(void* address) {
  Dl_info info{};
  return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "(none)";
}

TEST(MuslMathLinkTest, FunctionsComeFromTheExecutableItself) {
  const std::string self = image_of(reinterpret_cast<void*>(&image_of));
  struct Function {
    const char* name;
    void* address;
  };
  const Function kFunctions[] = {
      {"pow", address_of(::pow)},     {"exp", address_of(::exp)},     {"log", address_of(::log)},
      {"log10", address_of(::log10)}, {"sin", address_of(::sin)},     {"cos", address_of(::cos)},
      {"tan", address_of(::tan)},     {"atan", address_of(::atan)},   {"atan2", address_of(::atan2)},
      {"hypot", address_of(::hypot)}, {"tanh", address_of(::tanh)},   {"cosh", address_of(::cosh)},
      {"expm1", address_of(::expm1)}, {"log2", address_of(::log2)},   {"cbrt", address_of(::cbrt)},
      {"sincos", reinterpret_cast<void*>(&::sincos)},
  };
  for (const Function& f : kFunctions) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(image_of(f.address), self);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, f.name), f.address);
  }
}

#ifdef RFKIT_NLOPT_SORT
// The native build's qsort_r is NLopt's own sort (nlopt_sort/), the one the
// WebAssembly build's NLopt uses.
TEST(MuslMathLinkTest, NloptSortsWithItsOwnQuicksort) {
  const std::string self = image_of(reinterpret_cast<void*>(&image_of));
  void* const address = reinterpret_cast<void*>(&::qsort_r);
  EXPECT_EQ(image_of(address), self);
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "qsort_r"), address);
}
#endif

}  // namespace
