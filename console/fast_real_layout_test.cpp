// The fast float layout against the exact-expansion reference layout: the
// same field, byte for byte, for boundary values, whole runs of neighbouring
// floats and millions of random ones. RFKIT_LAYOUT_SAMPLES sets the number of
// random floats per test (default 300,000; a long run takes 50,000,000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/fast_fields.hpp"
#include "console/field_layout.hpp"
#include "number_text/float_bits.hpp"

namespace console {
namespace {

struct Descriptor {
  int w;
  int d;
};

// The descriptors the programs use, and some with more decimals and digits.
constexpr Descriptor kDescriptors[] = {{5, 1}, {7, 1}, {7, 2}, {7, 3}, {8, 1},  {8, 2},  {8, 3},  {9, 3},
                                       {12, 3}, {4, 0}, {3, 1}, {10, 6}, {14, 9}, {20, 12}, {25, 17}};

std::uint64_t samples() {
  if (const char* text = std::getenv("RFKIT_LAYOUT_SAMPLES"); text && *text) return std::strtoull(text, nullptr, 10);
  return 300000;
}

/// The fast layout as a statement runs it, on a field of blanks; false,
/// with `out` empty, when it declines (having written nothing).
bool fast_layout(std::string& out, float x, int w, int d) {
  const std::string blanks(static_cast<std::size_t>(w), ' ');
  out = blanks;
  if (detail::fast_real_on_blanks(out.data(), x, w, d)) return true;
  if (out != blanks) ADD_FAILURE() << "a declined layout wrote " << out;
  out.clear();
  return false;
}

/// Compares both layouts of `x`; counts how often the fast one declined.
class Comparison {
 public:
  void check(float x, int w, int d) {
    fast_.clear();
    reference_.clear();
    ++checked_;
    if (!fast_layout(fast_, x, w, d)) {
      ++declined_;
      return;
    }
    detail::append_real_reference(reference_, x, w, d);
    if (fast_ != reference_ && ++mismatches_ <= 20)
      ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") in F" << w << "." << d
                    << ": fast \"" << fast_ << "\", reference \"" << reference_ << "\"";
  }
  void check_all_descriptors(float x) {
    for (const Descriptor& f : kDescriptors) check(x, f.w, f.d);
  }
  std::uint64_t checked() const { return checked_; }
  std::uint64_t declined() const { return declined_; }

 private:
  std::string fast_;
  std::string reference_;
  std::uint64_t checked_ = 0;
  std::uint64_t declined_ = 0;
  std::uint64_t mismatches_ = 0;
};

float next_up(float x, int steps) {
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, std::numeric_limits<float>::infinity());
  return x;
}

/// `x` and its neighbours up to `radius` floats away on each side.
void check_neighbourhood(Comparison& c, float x, int radius) {
  float low = x;
  for (int i = 0; i < radius; ++i) low = std::nextafter(low, -std::numeric_limits<float>::infinity());
  for (int i = 0; i <= 2 * radius; ++i, low = next_up(low, 1)) {
    c.check_all_descriptors(low);
    c.check_all_descriptors(-low);
  }
}

TEST(FastRealLayout, BoundaryValues) {
  Comparison c;
  // Powers of ten and the values where seven digits of nines carry into
  // the next power (9999999.5 x 10^k), with their neighbours.
  for (int k = -45; k <= 38; ++k) {
    check_neighbourhood(c, static_cast<float>(std::pow(10.0, k)), 40);
    check_neighbourhood(c, static_cast<float>(std::pow(10.0, k) * (1.0 - 5e-8)), 40);
  }
  // Halfway points of a field's rounding: 0.5, 0.05, ... for every count of
  // decimals, and x.x5-style values near the programs' magnitudes.
  for (int d = 0; d <= 12; ++d) {
    float half = static_cast<float>(0.5 * std::pow(10.0, -d));
    check_neighbourhood(c, half, 8);
    for (float whole : {1.0f, 9.0f, 99.0f, 449.0f, 999.0f})
      check_neighbourhood(c, whole + half, 8);
  }
  for (float x : {99.95f, 99.96f, 9.995f, 0.125f, 1.005f, 2.675f, 1234567.0f, 12345678.0f, 16777216.0f})
    check_neighbourhood(c, x, 20);
  // Exact ties at the eighth digit: odd multiples of 2^-j have j decimals
  // ending in 5, and every odd integer from 10^7 to 2^24 has eight digits.
  std::mt19937 random(7);
  for (int j = 1; j <= 40; ++j)
    for (int n = 0; n < 500; ++n) c.check_all_descriptors(std::ldexp(static_cast<float>(random() | 1u) / 256.0f, -j));
  for (std::uint32_t n = 10000001; n < 10400000; n += 2) c.check(static_cast<float>(n), 12, 3);
  // Where the 128-bit arithmetic ends and the reference takes over.
  for (float x : {std::ldexp(1.0f, 123), std::ldexp(1.0f, 124), std::ldexp(1.0f, 125), std::ldexp(1.0f, -96),
                  std::ldexp(1.0f, -97), std::ldexp(1.0f, -98), 1e-23f, 1e-24f, 1e-25f, 1e-26f})
    check_neighbourhood(c, x, 4);
  for (float x : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::denorm_min(), 0.0f})
    check_neighbourhood(c, x, 4);
}

TEST(FastRealLayout, EveryFloatInTwoRuns) {
  // Every float from 0.998 to 1.002 and from 449.8 to 450.2 (in the window of a
  // typical search) in the descriptors of the programs.
  Comparison c;
  for (auto [from, to] : {std::pair{0.998f, 1.002f}, std::pair{449.8f, 450.2f}}) {
    for (float x = from; x <= to; x = next_up(x, 1)) {
      for (int i = 0; i < 9; ++i) c.check(x, kDescriptors[i].w, kDescriptors[i].d);
    }
  }
  EXPECT_EQ(c.declined(), 0u);
}

TEST(FastRealLayout, RandomFloats) {
  Comparison c;
  std::mt19937_64 random(20261221);
  const std::uint64_t n = samples();
  std::uniform_int_distribution<int> width(1, 26);
  std::uniform_int_distribution<int> decimals(0, 16);
  for (std::uint64_t i = 0; i < n; ++i) {
    // Any bit pattern (every magnitude, NaN and infinity included), then a
    // value of the magnitudes the programs print.
    auto bits = static_cast<std::uint32_t>(random());
    c.check(number_text::float_from_bits(bits), width(random), decimals(random));
    float typical = std::ldexp(static_cast<float>(random() >> 40), -static_cast<int>(random() % 40));
    const Descriptor& f = kDescriptors[random() % 9];
    c.check(typical, f.w, f.d);
  }
  // The fast layout must be the one that runs, not the reference: it
  // declines only the far ends of the float range and fields of more than
  // 18 digits.
  EXPECT_LT(c.declined() * 3, c.checked());
}

TEST(FastRealLayout, CoversTheProgramsValues) {
  // Values between 1e-20 and 1e20 in the programs' descriptors never fall
  // back to the slow layout.
  std::string out;
  for (double x = 1e-20; x < 1e20; x *= 1.01) {
    for (int i = 0; i < 9; ++i) {
      out.clear();
      EXPECT_TRUE(fast_layout(out, static_cast<float>(x), kDescriptors[i].w, kDescriptors[i].d)) << x;
    }
  }
}

}  // namespace
}  // namespace console
