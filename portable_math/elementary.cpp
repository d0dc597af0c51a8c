// Each function reduces its argument exactly (or in two parts) to a small
// interval and sums a truncated Taylor series there, with the terms beyond
// the last one kept below 2^-60 of the result. Constants are written in hex
// so that every compiler reads the same bits; the split ones (ln 2, pi/2,
// atan(i/16)) are the leading bits of the exact value and the rounded rest.
#include "portable_math/elementary.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "portable_math/exact_arithmetic.hpp"

namespace portable_math {
namespace {

using detail::bits_of;
using detail::double_from_bits;
using detail::fast_two_sum;
using detail::Parts;
using detail::power_of_two;
using detail::two_product;
using detail::two_sum;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ln 2 as 42 leading bits (k * kLn2Hi is exact for |k| < 2^11) and the rest.
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// 1 / ln 10 in two parts.
constexpr double kInvLn10Hi = 0x1.bcb7b1526e50ep-2;
constexpr double kInvLn10Lo = 0x1.95355baaafad3p-57;
// pi/2 in three parts of 33, 33 and 53 bits: k times either of the first two
// is exact for |k| < 2^20.
constexpr double kPiOver2Part1 = 0x1.921fb54400000p+0;
constexpr double kPiOver2Part2 = 0x1.0b4611a600000p-34;
constexpr double kPiOver2Part3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr Parts kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr Parts kPiOver2{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// e^x overflows above ln(DBL_MAX) and is below half the smallest subnormal
// under ln(2^-1075).
constexpr double kExpOverflow = 709.782712893384;
constexpr double kExpUnderflow = -745.1332191019412;

/// The nearest integer of |v| < 2^31, ties away from zero.
double nearest_integer(double v) {
  return static_cast<double>(static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5));
}

/// y * 2^k for a y near 1 and -1100 < k <= 1024, rounded once.
double scale(double y, int k) {
  if (k > 1023) return y * power_of_two(1023) * power_of_two(k - 1023);
  if (k < -1021) return y * power_of_two(k + 1000) * power_of_two(-1000);
  return y * power_of_two(k);
}

/// e^(x + tail) for a |tail| far below ulp(x) / 2 ... ulp(x).
double exp_of_parts(double x, double tail) {
  if (x != x) return x;
  if (x > kExpOverflow) return kInfinity;
  if (x < kExpUnderflow) return 0;
  double kd = nearest_integer(x * kInvLn2);
  // x + tail = k ln 2 + r, r in about [-ln2 / 2, ln2 / 2], held as r + e.
  double hi = x - kd * kLn2Hi;
  Parts r = two_sum(hi, tail - kd * kLn2Lo);
  double z = r.hi;
  // e^z - 1 - z = z^2 (1/2! + z/3! + ... + z^12/14!).
  double q = 1.1470745597729725e-11;
  q = q * z + 1.6059043836821613e-10;
  q = q * z + 2.08767569878681e-09;
  q = q * z + 2.505210838544172e-08;
  q = q * z + 2.755731922398589e-07;
  q = q * z + 2.7557319223985893e-06;
  q = q * z + 2.48015873015873e-05;
  q = q * z + 0.0001984126984126984;
  q = q * z + 0.001388888888888889;
  q = q * z + 0.008333333333333333;
  q = q * z + 0.041666666666666664;
  q = q * z + 0.16666666666666666;
  q = q * z + 0.5;
  // e^(z + e) = e^z (1 + e): the e term joins the small part.
  double expm1 = z + (z * z * q + r.lo * (1 + z));
  return scale(1 + expm1, static_cast<int>(kd));
}

/// ln x as hi + lo, accurate to about 2^-57 of the result, for a finite x > 0.
Parts log_parts(double x) {
  int k = 0;
  if (x < 0x1p-1022) {  // subnormal: make it normal first
    x *= 0x1p54;
    k = -54;
  }
  std::uint64_t bits = bits_of(x);
  k += static_cast<int>(bits >> 52) - 1023;
  // m in [1, 2), then in [sqrt(1/2), sqrt(2)).
  double m = double_from_bits((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  if (m > kSqrt2) {
    m *= 0.5;
    ++k;
  }
  // ln(1 + f) = f - f^2/2 + s (f^2/2 + R), with s = f / (2 + f) and
  // R = 2 s^2/3 + 2 s^4/5 + ...: the series of 2 atanh(s) = ln(1 + f).
  double f = m - 1;  // exact
  double s = f / (2 + f);
  double z = s * s;
  double R = 0.09523809523809523;
  R = R * z + 0.10526315789473684;
  R = R * z + 0.11764705882352941;
  R = R * z + 0.13333333333333333;
  R = R * z + 0.15384615384615385;
  R = R * z + 0.18181818181818182;
  R = R * z + 0.2222222222222222;
  R = R * z + 0.2857142857142857;
  R = R * z + 0.4;
  R = R * z + 0.6666666666666666;
  R *= z;
  Parts square = two_product(f, f);
  double half_square = 0.5 * square.hi;  // exact, as is half its error
  double t = s * (half_square + R);
  Parts a = two_sum(f, -half_square);
  Parts b = two_sum(a.hi, t);
  double lo = a.lo + b.lo - 0.5 * square.lo;
  double kd = k;
  Parts c = two_sum(kd * kLn2Hi, b.hi);
  lo += c.lo + kd * kLn2Lo;
  return fast_two_sum(c.hi, lo);
}

/// ln(c) for c = 22/32, 23/32, ..., 45/32, each the double nearest it and
/// the double nearest the rest.
constexpr Parts kLnOfThirtySeconds[24] = {
    {-0x1.7fafa3bd8151cp-2, 0x1.219024acd3b77p-58},  // ln(22/32)
    {-0x1.522ae0738a3d8p-2, 0x1.8f7e9b38a6979p-57},  // ln(23/32)
    {-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56},  // ln(24/32)
    {-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57},  // ln(25/32)
    {-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57},  // ln(26/32)
    {-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61},  // ln(27/32)
    {-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58},  // ln(28/32)
    {-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58},  // ln(29/32)
    {-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58},  // ln(30/32)
    {-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59},  // ln(31/32)
    {0x0p+0, 0x0p+0},  // ln(32/32)
    {0x1.f829b0e7833p-6, 0x1.33e3f04f1ef23p-60},  // ln(33/32)
    {0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59},  // ln(34/32)
    {0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58},  // ln(35/32)
    {0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60},  // ln(36/32)
    {0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57},  // ln(37/32)
    {0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58},  // ln(38/32)
    {0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57},  // ln(39/32)
    {0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57},  // ln(40/32)
    {0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57},  // ln(41/32)
    {0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61},  // ln(42/32)
    {0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56},  // ln(43/32)
    {0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56},  // ln(44/32)
    {0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56},  // ln(45/32)
};

/// ln x as hi + lo to about 2^-65 of the result, for a finite x > 0: what
/// pow needs, whose exponent multiplies the logarithm's error. The mantissa
/// m is c (1 + u) with c the nearest multiple of 1/32, so |u| < 1/44; u is
/// carried in two parts, and ln(1 + u) = u - u^2/2 + u^3/3 - ... is summed
/// with the terms from u^3 on (below 2^-16 of the result) in one part.
Parts precise_log_parts(double x) {
  int k = 0;
  if (x < 0x1p-1022) {  // subnormal: make it normal first
    x *= 0x1p54;
    k = -54;
  }
  std::uint64_t bits = bits_of(x);
  k += static_cast<int>(bits >> 52) - 1023;
  double m = double_from_bits((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  if (m > kSqrt2) {
    m *= 0.5;
    ++k;
  }
  const int j = static_cast<int>(nearest_integer(32 * (m - 1)));  // -9 ... 13
  const double c = 1 + j * 0x1p-5;                                   // exact
  const double f = m - c;                                            // exact: m and c are close
  // u = f / c in two parts: the quotient and its exact remainder over c.
  const double u = f / c;
  const Parts product = two_product(u, c);
  const double u_lo = ((f - product.hi) - product.lo) / c;
  // u^3/3 - u^4/4 + ... + u^13/13, each term below 2^-66 of u beyond.
  double q = -1.0 / 13;
  q = q * u + 1.0 / 12;
  q = q * u - 1.0 / 11;
  q = q * u + 1.0 / 10;
  q = q * u - 1.0 / 9;
  q = q * u + 1.0 / 8;
  q = q * u - 1.0 / 7;
  q = q * u + 1.0 / 6;
  q = q * u - 1.0 / 5;
  q = q * u + 1.0 / 4;
  q = q * u - 1.0 / 3;
  const double cube_terms = -(u * u) * u * q;
  // u^2 / 2 in two parts.
  const Parts square = two_product(u, u);
  const double half_square = 0.5 * square.hi;  // exact
  const double half_square_lo = 0.5 * square.lo + u * u_lo;
  const Parts a = two_sum(u, -half_square);
  double lo = a.lo + u_lo - half_square_lo + cube_terms;
  const Parts ln_c = kLnOfThirtySeconds[j + 10];
  const double kd = k;
  const Parts b = two_sum(kd * kLn2Hi, ln_c.hi);  // kd * kLn2Hi is exact
  const Parts d = two_sum(b.hi, a.hi);
  lo += b.lo + d.lo + ln_c.lo + kd * kLn2Lo;
  return fast_two_sum(d.hi, lo);
}

/// The reduced argument of sin, cos and tan: x = n pi/2 + (hi + lo).
struct Reduced {
  int quadrant;  // n mod 4
  double hi;
  double lo;
};

/// 2/pi in binary, 1216 bits after the point, 32 to a word, most
/// significant first: enough for the largest double's reduction.
constexpr std::uint32_t kTwoOverPiBits[38] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041,
    0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c,
    0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484, 0xe99c7026, 0xb45f7e41,
    0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d,
    0x7527bac7, 0xebe5f17b, 0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08,
    0x56033046, 0xfc7b6bab};

/// 32 bits of 2/pi from bit `first` on (bit 1 is the first after the point).
std::uint32_t two_over_pi_bits(int first) {
  int word = (first - 1) / 32;
  int shift = (first - 1) % 32;
  std::uint64_t pair = static_cast<std::uint64_t>(kTwoOverPiBits[word]) << 32;
  if (word + 1 < 38) pair |= kTwoOverPiBits[word + 1];
  return static_cast<std::uint32_t>(pair >> (32 - shift));
}

/// 64 bits of a number held in 32-bit limbs (least significant first), from bit `first` on.
std::uint64_t limb_bits(const std::uint32_t* limbs, int first) {
  int limb = first / 32;
  int shift = first % 32;
  std::uint64_t low = limbs[limb] | static_cast<std::uint64_t>(limbs[limb + 1]) << 32;
  if (shift == 0) return low;
  return low >> shift | static_cast<std::uint64_t>(limbs[limb + 2]) << (64 - shift);
}

/// Payne and Hanek's reduction for |x| >= 2^20: x = M 2^E with an integer
/// M < 2^53 times the 192 bits of 2/pi that matter (the earlier ones give
/// multiples of 4, the later ones less than 2^-130), in exact integer
/// arithmetic; the product's two bits before the point are the quadrant.
Reduced reduce_large(double x) {
  bool negative = x < 0;
  std::uint64_t bits = bits_of(x);
  int E = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
  std::uint64_t M = (bits & 0x000fffffffffffffull) | (1ull << 52);
  int first = E - 1 > 1 ? E - 1 : 1;
  std::uint32_t window[6];
  for (int i = 0; i < 6; ++i) window[5 - i] = two_over_pi_bits(first + 32 * i);
  std::uint32_t product[9] = {};
  const std::uint32_t m[2] = {static_cast<std::uint32_t>(M), static_cast<std::uint32_t>(M >> 32)};
  for (int i = 0; i < 2; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < 6; ++j) {
      std::uint64_t t = static_cast<std::uint64_t>(m[i]) * window[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    product[i + 6] = static_cast<std::uint32_t>(carry);
  }
  // x 2/pi = product 2^-F (mod 4), with 190 <= F <= 224.
  int F = 191 + first - E;
  int quadrant = static_cast<int>(limb_bits(product, F) & 3);
  std::uint64_t high = limb_bits(product, F - 64);
  std::uint64_t low = limb_bits(product, F - 128);
  double f_hi = static_cast<double>(high >> 11) * 0x1p-53;
  double f_lo = static_cast<double>(high & 0x7ff) * 0x1p-64 + static_cast<double>(low >> 11) * 0x1p-117;
  if (f_hi >= 0.5) {
    f_hi -= 1;
    ++quadrant;
  }
  Parts f = fast_two_sum(f_hi, f_lo);
  Parts p = two_product(f.hi, kPiOver2.hi);
  Parts r = fast_two_sum(p.hi, p.lo + (f.hi * kPiOver2.lo + f.lo * kPiOver2.hi));
  if (negative) return {(4 - quadrant) & 3, -r.hi, -r.lo};
  return {quadrant & 3, r.hi, r.lo};
}

Reduced reduce(double x) {
  if (!(x < -kPiOver4 || x > kPiOver4)) return {0, x, 0};
  if (x <= -0x1p20 || x >= 0x1p20) return reduce_large(x);
  double kd = nearest_integer(x * kTwoOverPi);
  double a = x - kd * kPiOver2Part1;  // exact near each multiple
  Parts b = two_sum(a, -(kd * kPiOver2Part2));
  Parts r = fast_two_sum(b.hi, b.lo - kd * kPiOver2Part3);
  auto n = static_cast<std::int64_t>(kd);
  return {static_cast<int>(n & 3), r.hi, r.lo};
}

/// sin(x + y) for |x| <= pi/4 (a little beyond), |y| <= ulp(x), in two parts.
Parts sin_kernel_parts(double x, double y) {
  double z = x * x;
  double p = -8.22063524662433e-18;
  p = p * z + 2.8114572543455206e-15;
  p = p * z + -7.647163731819816e-13;
  p = p * z + 1.6059043836821613e-10;
  p = p * z + -2.505210838544172e-08;
  p = p * z + 2.7557319223985893e-06;
  p = p * z + -0.0001984126984126984;
  p = p * z + 0.008333333333333333;
  p = p * z + -0.16666666666666666;
  // sin(x + y) = sin x + y cos x, with cos x ~ 1 - z/2 for a y this small.
  return fast_two_sum(x, z * x * p + (y - 0.5 * z * y));
}

double sin_kernel(double x, double y) {
  Parts s = sin_kernel_parts(x, y);
  return s.hi + s.lo;
}

/// cos(x + y) for |x| <= pi/4 (a little beyond), |y| <= ulp(x), in two parts.
Parts cos_kernel_parts(double x, double y) {
  double z = x * x;
  double p = 4.110317623312165e-19;
  p = p * z + -1.5619206968586225e-16;
  p = p * z + 4.779477332387385e-14;
  p = p * z + -1.1470745597729725e-11;
  p = p * z + 2.08767569878681e-09;
  p = p * z + -2.755731922398589e-07;
  p = p * z + 2.48015873015873e-05;
  p = p * z + -0.001388888888888889;
  p = p * z + 0.041666666666666664;
  // 1 - z/2 rounds once; its rounding error (1 - w) - z/2 is exact and
  // goes back into the small part. cos(x + y) = cos x - y sin x.
  double half_z = 0.5 * z;
  double w = 1 - half_z;
  return fast_two_sum(w, ((1 - w) - half_z) + (z * z * p - x * y));
}

double cos_kernel(double x, double y) {
  Parts c = cos_kernel_parts(x, y);
  return c.hi + c.lo;
}

/// (a.hi + a.lo) / (b.hi + b.lo): the first quotient corrected by its exact residual.
double quotient(Parts a, Parts b) {
  double q = a.hi / b.hi;
  Parts back = two_product(q, b.hi);
  double residual = ((a.hi - back.hi) - back.lo) + (a.lo - q * b.lo);
  return q + residual / b.hi;
}

/// atan(t + t_lo) as hi + lo for 0 <= t <= 1: t is taken to the nearest
/// sixteenth c = i/16, atan t = atan c + atan((t - c) / (1 + t c)).
Parts atan_parts(double t, double t_lo) {
  static constexpr Parts kAtanOfSixteenths[17] = {
      {0, 0},
      {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
      {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
      {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
      {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
      {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
      {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
      {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
      {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
      {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
      {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
      {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
      {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
      {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
      {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
      {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
      {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
  };
  int i = static_cast<int>(t * 16 + 0.5);
  double c = i / 16.0;
  // t - c is exact: t lies within a factor 2 of c for every i >= 1.
  double denominator = 1 + t * c;
  double u = (t - c) / denominator;
  double u_lo = t_lo / denominator;
  double z = u * u;
  // atan u - u = u^3 (-1/3 + u^2/5 - ... + u^10/13), |u| <= 1/32.
  double p = 0.07692307692307693;
  p = p * z + -0.09090909090909091;
  p = p * z + 0.1111111111111111;
  p = p * z + -0.14285714285714285;
  p = p * z + 0.2;
  p = p * z + -0.3333333333333333;
  const Parts& base = kAtanOfSixteenths[i];
  Parts s = two_sum(base.hi, u);
  return {s.hi, s.lo + (base.lo + (u_lo + z * u * p))};
}

/// a - b for b < a, in two parts.
Parts difference(Parts a, Parts b) {
  Parts s = two_sum(a.hi, -b.hi);
  return fast_two_sum(s.hi, s.lo + (a.lo - b.lo));
}

double with_sign_of(double magnitude, double sign) {
  std::uint64_t bits = (bits_of(magnitude) & ~(1ull << 63)) | (bits_of(sign) & (1ull << 63));
  return double_from_bits(bits);
}

}  // namespace

double exp(double x) { return exp_of_parts(x, 0); }

double log(double x) {
  if (x != x) return x;
  if (x < 0) return kNaN;
  if (x == 0) return -kInfinity;
  if (x == kInfinity) return x;
  Parts l = log_parts(x);
  return l.hi + l.lo;
}

double log10(double x) {
  if (x != x) return x;
  if (x < 0) return kNaN;
  if (x == 0) return -kInfinity;
  if (x == kInfinity) return x;
  Parts l = log_parts(x);
  Parts p = two_product(l.hi, kInvLn10Hi);
  return p.hi + (p.lo + (l.hi * kInvLn10Lo + l.lo * kInvLn10Hi));
}

double pow(double x, double y) {
  if (y == 0 || x == 1) return 1;
  if (x != x || y != y || x < 0) return kNaN;
  if (x == 0) return y > 0 ? 0 : kInfinity;
  if (x == kInfinity) return y > 0 ? kInfinity : 0;
  Parts l = precise_log_parts(x);
  double p = y * l.hi;
  if (!(p > -746 && p < 710)) return exp_of_parts(p, 0);
  Parts product = two_product(y, l.hi);
  return exp_of_parts(product.hi, product.lo + y * l.lo);
}

double sin(double x) {
  if (x != x || x == kInfinity || x == -kInfinity) return kNaN;
  if (x > -0x1p-27 && x < 0x1p-27) return x;  // x^3/6 is below half an ulp
  Reduced r = reduce(x);
  switch (r.quadrant) {
    case 0: return sin_kernel(r.hi, r.lo);
    case 1: return cos_kernel(r.hi, r.lo);
    case 2: return -sin_kernel(r.hi, r.lo);
    default: return -cos_kernel(r.hi, r.lo);
  }
}

double cos(double x) {
  if (x != x || x == kInfinity || x == -kInfinity) return kNaN;
  if (x > -0x1p-27 && x < 0x1p-27) return 1;
  Reduced r = reduce(x);
  switch (r.quadrant) {
    case 0: return cos_kernel(r.hi, r.lo);
    case 1: return -sin_kernel(r.hi, r.lo);
    case 2: return -cos_kernel(r.hi, r.lo);
    default: return sin_kernel(r.hi, r.lo);
  }
}

double tan(double x) {
  if (x != x || x == kInfinity || x == -kInfinity) return kNaN;
  if (x > -0x1p-27 && x < 0x1p-27) return x;  // x^3/3 is below half an ulp
  Reduced r = reduce(x);
  // sin and cos in two parts each, so that tan rounds about once.
  Parts s = sin_kernel_parts(r.hi, r.lo);
  Parts c = cos_kernel_parts(r.hi, r.lo);
  return r.quadrant % 2 == 0 ? quotient(s, c) : -quotient(c, s);
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  double ax = x < 0 ? -x : x;
  double ay = y < 0 ? -y : y;
  bool x_negative = (bits_of(x) >> 63) != 0;
  if (ay == 0) return x_negative ? with_sign_of(kPi.hi, y) : y;
  if (ax == 0) return with_sign_of(kPiOver2.hi, y);
  if (ax == kInfinity) {
    if (ay == kInfinity) return with_sign_of(x_negative ? kThreePiOver4 : kPiOver4, y);
    return x_negative ? with_sign_of(kPi.hi, y) : with_sign_of(0, y);
  }
  if (ay == kInfinity) return with_sign_of(kPiOver2.hi, y);
  // The ratio of the smaller to the larger part, with its rounding error.
  bool steep = ay > ax;
  double small = steep ? ax : ay;
  double large = steep ? ay : ax;
  // Tiny parts are scaled up by a power of two (t keeps its bits), so that
  // the product below and its rounding error stay clear of the subnormals.
  if (large < 0x1p-400) {
    small *= 0x1p600;
    large *= 0x1p600;
  }
  double t = small / large;
  double t_lo = 0;
  if (large < 0x1p995 && t > 0x1p-900 && small > 0x1p-960) {
    Parts p = two_product(t, large);
    t_lo = ((small - p.hi) - p.lo) / large;
  }
  Parts angle = atan_parts(t, t_lo);
  if (steep) angle = difference(kPiOver2, angle);
  if (x_negative) angle = difference(kPi, angle);
  return with_sign_of(angle.hi + angle.lo, y);
}

double hypot(double x, double y) {
  double a = x < 0 ? -x : x;
  double b = y < 0 ? -y : y;
  if (a == kInfinity || b == kInfinity) return kInfinity;
  if (a != a || b != b) return kNaN;
  if (a < b) {
    double swap = a;
    a = b;
    b = swap;
  }
  if (b == 0) return a;
  // Powers of two keep a^2 + b^2 inside the range and change no bits.
  double back = 1;
  if (a > 0x1p500) {
    a *= 0x1p-600;
    b *= 0x1p-600;
    back = 0x1p600;
  } else if (a < 0x1p-500) {
    a *= 0x1p600;
    b *= 0x1p600;
    back = 0x1p-600;
  }
  // a^2 + b^2 with the rounding error of a^2 put back: the sum of the
  // squares is then within an ulp, and its square root within about one.
  Parts square = two_product(a, a);
  double sum = square.hi + (b * b + square.lo);
  return std::sqrt(sum) * back;
}

}  // namespace portable_math
