// Prints, for each function of the library, a digest of its results' bits
// over a fixed sample of arguments: the native and the WebAssembly builds of
// this program must print the same lines. The arguments come from integer
// arithmetic alone, drawn one statement at a time (the order in which a
// call's arguments are evaluated differs between compilers), so both builds
// feed the functions the same bits.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "portable_math/complex.hpp"
#include "portable_math/elementary.hpp"

namespace {

/// A 64-bit xorshift sequence.
struct Bits {
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  /// A double in [lo, hi) from 53 random bits (each step exact or one rounding).
  double uniform(double lo, double hi) {
    double unit = static_cast<double>(next() >> 11) * 0x1p-53;
    return lo + (hi - lo) * unit;
  }
  /// Any finite double of either sign.
  double any() {
    for (;;) {
      std::uint64_t b = next();
      if (((b >> 52) & 0x7ff) != 0x7ff) {
        double x;
        std::memcpy(&x, &b, sizeof x);
        return x;
      }
    }
  }
};

/// FNV-1a over the results' bit patterns.
struct Digest {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  void add(double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    for (int i = 0; i < 8; ++i) {
      hash ^= (b >> (8 * i)) & 0xff;
      hash *= 0x100000001b3ull;
    }
  }
};

constexpr int kCount = 100000;

template <typename Function>
void report(const char* name, Function function) {
  Bits bits;
  Digest digest;
  for (int i = 0; i < kCount; ++i) function(bits, digest);
  std::printf("%-8s %d %016" PRIx64 "\n", name, kCount, digest.hash);
}

}  // namespace

int main() {
  namespace pm = portable_math;
  report("exp", [](Bits& b, Digest& d) { d.add(pm::exp(b.uniform(-746, 710))); });
  report("log", [](Bits& b, Digest& d) {
    d.add(pm::log(b.uniform(0.5, 2)));
    d.add(pm::log(b.any()));
  });
  report("log10", [](Bits& b, Digest& d) {
    d.add(pm::log10(b.uniform(0.5, 2)));
    d.add(pm::log10(b.any()));
  });
  report("pow", [](Bits& b, Digest& d) {
    double x = b.uniform(1, 1e7);
    double y = b.uniform(0, 1);
    d.add(pm::pow(x, y));
    d.add(pm::pow(10, b.uniform(-20, 20)));
  });
  report("sin", [](Bits& b, Digest& d) {
    d.add(pm::sin(b.uniform(-7, 7)));
    d.add(pm::sin(b.uniform(-1e6, 1e6)));
    d.add(pm::sin(b.any()));
  });
  report("cos", [](Bits& b, Digest& d) {
    d.add(pm::cos(b.uniform(-7, 7)));
    d.add(pm::cos(b.uniform(-1e6, 1e6)));
    d.add(pm::cos(b.any()));
  });
  report("tan", [](Bits& b, Digest& d) {
    d.add(pm::tan(b.uniform(-7, 7)));
    d.add(pm::tan(b.uniform(-1e6, 1e6)));
    d.add(pm::tan(b.any()));
  });
  report("atan2", [](Bits& b, Digest& d) {
    double y = b.uniform(-10, 10);
    double x = b.uniform(-10, 10);
    d.add(pm::atan2(y, x));
    y = b.any();
    x = b.any();
    d.add(pm::atan2(y, x));
  });
  report("hypot", [](Bits& b, Digest& d) {
    double x = b.any();
    double y = b.any();
    d.add(pm::hypot(x, y));
  });
  report("divide", [](Bits& b, Digest& d) {
    double parts[4];
    for (double& p : parts) p = b.uniform(-1e3, 1e3);
    pm::Complex q = pm::Complex(parts[0], parts[1]) / pm::Complex(parts[2], parts[3]);
    d.add(q.real());
    d.add(q.imag());
  });
  return 0;
}
