// Prints, for each double-precision function the build takes from musl_math,
// a digest of its results' bits over a fixed sample of arguments: the native
// and the WebAssembly builds of this program must print the same lines, which
// shows that both link the same code. The arguments come from integer
// arithmetic alone, drawn one statement at a time, so both builds feed the
// functions the same bits.
#include <cinttypes>
#include <cmath>
#include <complex.h>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

/// A 64-bit xorshift sequence.
struct Bits {
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  /// A double in [lo, hi) from 53 random bits.
  double uniform(double lo, double hi) {
    const double unit = static_cast<double>(next() >> 11) * 0x1p-53;
    return lo + (hi - lo) * unit;
  }
  /// A double of either sign whose magnitude is 2^e with e uniform in
  /// [lo, hi) and random mantissa bits.
  double scaled(int lo, int hi) {
    const std::uint64_t b = next();
    const int exponent = lo + static_cast<int>((b >> 53) % static_cast<std::uint64_t>(hi - lo));
    const double mantissa = 1 + static_cast<double>(b & ((1ull << 52) - 1)) * 0x1p-52;
    const double magnitude = std::ldexp(mantissa, exponent);
    return (b >> 52) & 1 ? -magnitude : magnitude;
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

constexpr int kCount = 20000;

template <typename Function>
void report(const char* name, Function function) {
  Bits bits;
  Digest digest;
  for (int i = 0; i < kCount; ++i) function(bits, digest);
  std::printf("%-6s %d %016" PRIx64 "\n", name, kCount, digest.hash);
}

/// One argument: a moderate one and one anywhere in the double range.
template <typename Function>
void unary(const char* name, double lo, double hi, Function function) {
  report(name, [=](Bits& b, Digest& d) {
    d.add(function(b.uniform(lo, hi)));
    d.add(function(b.scaled(-1074, 1024)));
  });
}

}  // namespace

int main() {
  unary("acos", -1, 1, [](double x) { return std::acos(x); });
  unary("acosh", 1, 1e3, [](double x) { return std::acosh(x); });
  unary("asin", -1, 1, [](double x) { return std::asin(x); });
  unary("asinh", -1e3, 1e3, [](double x) { return std::asinh(x); });
  unary("atan", -10, 10, [](double x) { return std::atan(x); });
  unary("atanh", -1, 1, [](double x) { return std::atanh(x); });
  unary("cbrt", -1e3, 1e3, [](double x) { return std::cbrt(x); });
  unary("cos", -10, 10, [](double x) { return std::cos(x); });
  unary("cosh", -30, 30, [](double x) { return std::cosh(x); });
  unary("erf", -6, 6, [](double x) { return std::erf(x); });
  unary("erfc", -6, 30, [](double x) { return std::erfc(x); });
  unary("exp", -746, 710, [](double x) { return std::exp(x); });
  unary("exp2", -1075, 1024, [](double x) { return std::exp2(x); });
  unary("expm1", -40, 710, [](double x) { return std::expm1(x); });
  unary("log", 0, 10, [](double x) { return std::log(x); });
  unary("log10", 0, 10, [](double x) { return std::log10(x); });
  unary("log1p", -1, 10, [](double x) { return std::log1p(x); });
  unary("log2", 0, 10, [](double x) { return std::log2(x); });
  unary("sin", -10, 10, [](double x) { return std::sin(x); });
  unary("sinh", -30, 30, [](double x) { return std::sinh(x); });
  unary("tan", -10, 10, [](double x) { return std::tan(x); });
  unary("tanh", -30, 30, [](double x) { return std::tanh(x); });
  report("sincos", [](Bits& b, Digest& d) {
    double s = 0, c = 0;
    sincos(b.uniform(-1e4, 1e4), &s, &c);
    d.add(s);
    d.add(c);
  });
  report("atan2", [](Bits& b, Digest& d) {
    const double y = b.uniform(-10, 10);
    const double x = b.uniform(-10, 10);
    d.add(std::atan2(y, x));
    const double v = b.scaled(-1074, 1024);
    const double u = b.scaled(-1074, 1024);
    d.add(std::atan2(v, u));
  });
  report("hypot", [](Bits& b, Digest& d) {
    const double x = b.scaled(-1074, 1024);
    const double y = b.scaled(-1074, 1024);
    d.add(std::hypot(x, y));
    const double a = b.uniform(1, 2);
    const double t = b.uniform(-1e-3, 1e-3);
    d.add(std::hypot(a, a * (1 + t)));
  });
  report("pow", [](Bits& b, Digest& d) {
    const double x = b.uniform(0, 1e3);
    const double y = b.uniform(-100, 100);
    d.add(std::pow(x, y));
    const double ten = b.uniform(-300, 300);
    d.add(std::pow(10, ten));
  });
  return 0;
}
