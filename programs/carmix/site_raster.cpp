// A type c1 A + c2 B + ... over distinct transmitters: the tuples with
// repeats are taken off by inclusion and exclusion over the ways positions
// can share a transmitter (each set partition of the positions, weighted by
// its Moebius value), every term a plain convolution of the histogram
// scaled by the coefficients that share a transmitter. Receivers become
// ranges of index sums; a transmitter's hits are the receivers' coverage
// summed against the convolution of the other positions.
#include "programs/carmix/site_raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace carmix {

namespace {

// Counts past 64 bits are summed in 128 (a GNU extension g++ and clang++ share).
__extension__ using Wide = __int128;

/// Values at lo, lo + 1, ...
template <class Int>
struct Signal {
  std::int64_t lo = 0;
  std::vector<Int> v;
};

/// a convolved with the histogram scaled by `c` (a channel n at c * n).
template <class Int>
Signal<Int> convolve(const Signal<Int>& a, const ChannelRaster& raster, int c,
                     const std::function<void(std::uint64_t)>& step) {
  Signal<Int> out;
  if (c == 0) {
    const Int total = std::accumulate(raster.count.begin(), raster.count.end(), Int{0});
    out.lo = a.lo;
    out.v = a.v;
    for (Int& x : out.v) x *= total;
    return out;
  }
  const std::int64_t span = std::abs(c) * (raster.channels - 1);
  out.lo = a.lo + (c < 0 ? -span : 0);
  out.v.assign(a.v.size() + static_cast<std::size_t>(span), 0);
  for (std::int64_t n : raster.occupied) {
    const Int weight = raster.count[static_cast<std::size_t>(n)];
    Int* to = out.v.data() + (a.lo + c * n - out.lo);
    const Int* from = a.v.data();
    for (std::size_t i = 0; i < a.v.size(); ++i) to[i] += weight * from[i];
    step(a.v.size());
  }
  return out;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// Every set partition of positions 0 .. k - 1 as a block number per position.
void partitions(std::size_t k, std::vector<int>& blocks, int used, std::vector<std::vector<int>>& out) {
  if (blocks.size() == k) {
    out.push_back(blocks);
    return;
  }
  for (int b = 0; b <= used; ++b) {
    blocks.push_back(b);
    partitions(k, blocks, std::max(used, b + 1), out);
    blocks.pop_back();
  }
}

}  // namespace

std::optional<ChannelRaster> channel_raster(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                                            std::int64_t largest_channels) {
  if (tx.empty()) return std::nullopt;
  // Sums of up to twenty such terms, doubled, stay well inside 64 bits.
  constexpr std::int64_t kLargestValue = std::int64_t{1} << 52;
  ChannelRaster raster;
  raster.bandwidth = tx.front().bandwidth;
  std::int64_t lowest = tx.front().frequency, highest = lowest;
  for (const Transmitter& t : tx) {
    if (t.bandwidth != raster.bandwidth || t.frequency < 0 || t.frequency > kLargestValue) return std::nullopt;
    lowest = std::min(lowest, t.frequency);
    highest = std::max(highest, t.frequency);
  }
  if (raster.bandwidth < 0 || raster.bandwidth > kLargestValue) return std::nullopt;
  for (const Receiver& r : rx)
    if (r.frequency < 0 || r.frequency > kLargestValue || r.bandwidth < 0 || r.bandwidth > kLargestValue)
      return std::nullopt;
  std::int64_t step = 0;
  for (const Transmitter& t : tx) step = std::gcd(step, t.frequency - lowest);
  raster.base = lowest;
  raster.step = step == 0 ? 1 : step;
  raster.channels = (highest - lowest) / raster.step + 1;
  if (raster.channels > largest_channels) return std::nullopt;
  raster.count.assign(static_cast<std::size_t>(raster.channels), 0);
  raster.index.reserve(tx.size());
  for (const Transmitter& t : tx) {
    raster.index.push_back((t.frequency - lowest) / raster.step);
    ++raster.count[static_cast<std::size_t>(raster.index.back())];
  }
  for (std::int64_t n = 0; n < raster.channels; ++n)
    if (raster.count[static_cast<std::size_t>(n)] > 0) raster.occupied.push_back(n);
  return raster;
}

double raster_type_steps(const ChannelRaster& raster, const std::vector<int>& coefficients) {
  const double m = static_cast<double>(raster.occupied.size());
  const double span = static_cast<double>(raster.channels - 1);
  // The multiply-adds of convolving blocks of these coefficients in turn.
  auto convolutions = [&](const std::vector<int>& c, double& size) {
    double work = 0;
    size = 1;
    for (int b : c) {
      work += b == 0 ? size : size * m;
      size += std::abs(b) * span;
    }
    return work;
  };
  std::vector<std::vector<int>> all;
  std::vector<int> blocks;
  partitions(coefficients.size(), blocks, 0, all);
  double work = 0;
  for (const std::vector<int>& p : all) {
    const std::size_t nblocks = static_cast<std::size_t>(*std::max_element(p.begin(), p.end()) + 1);
    std::vector<int> c(nblocks, 0);
    for (std::size_t i = 0; i < p.size(); ++i) c[static_cast<std::size_t>(p[i])] += coefficients[i];
    double size = 0;
    work += convolutions(c, size) + size;
    for (std::size_t b = 0; b < nblocks; ++b) {
      std::vector<int> rest;
      for (std::size_t other = 0; other < nblocks; ++other)
        if (other != b) rest.push_back(c[other]);
      work += convolutions(rest, size);
      work += m * size;
    }
  }
  // In the units of the site count's estimate (kSiteStepsPerSecond): on
  // the benchmark's sites a multiply-add takes about 0.4 of them.
  return work * 0.4;
}

namespace {

/// Adds a count summed in `Int` to a 64-bit one, refusing one that leaves 64 bits.
template <class Int>
void add_count(std::int64_t& to, Int value) {
  const Int sum = Int{to} + value;
  if (sum > Int{std::numeric_limits<std::int64_t>::max()} || sum < Int{std::numeric_limits<std::int64_t>::min()})
    throw std::overflow_error("a count passes 9.2e18, the most 64 bits hold");
  to = static_cast<std::int64_t>(sum);
}

template <class Int>
void count_type(const ChannelRaster& raster, const std::vector<Receiver>& rx, const std::vector<int>& coefficients,
                int order, std::vector<std::int64_t>& per_receiver, std::vector<std::int64_t>& per_transmitter,
                const std::function<void(std::uint64_t)>& step) {
  const std::size_t k = coefficients.size();
  const std::int64_t top = raster.channels - 1;
  std::int64_t lo = 0, hi = 0, sigma = 0;
  for (int c : coefficients) {
    (c < 0 ? lo : hi) += c * top;
    sigma += c;
  }
  const std::size_t size = static_cast<std::size_t>(hi - lo + 1);
  // F = sigma * base + step * S for the index sum S; a receiver is hit
  // where |2F - 2R| <= order * bandwidth + B.
  const std::int64_t width = order * raster.bandwidth;
  std::vector<std::int64_t> first(rx.size()), last(rx.size());
  std::vector<std::int64_t> coverage(size + 1, 0);
  for (std::size_t r = 0; r < rx.size(); ++r) {
    const std::int64_t reach = width + rx[r].bandwidth;
    const std::int64_t centre = 2 * rx[r].frequency - 2 * sigma * raster.base;
    first[r] = std::max(lo, -floor_div(-(centre - reach), 2 * raster.step));
    last[r] = std::min(hi, floor_div(centre + reach, 2 * raster.step));
    if (first[r] <= last[r]) {
      ++coverage[static_cast<std::size_t>(first[r] - lo)];
      --coverage[static_cast<std::size_t>(last[r] - lo + 1)];
    }
  }
  for (std::size_t i = 1; i <= size; ++i) coverage[i] += coverage[i - 1];

  std::vector<Int> distinct(size, 0);
  std::vector<Int> per_channel(static_cast<std::size_t>(raster.channels), 0);
  std::vector<std::vector<int>> all;
  std::vector<int> blocks;
  partitions(k, blocks, 0, all);
  for (const std::vector<int>& p : all) {
    const int nblocks = *std::max_element(p.begin(), p.end()) + 1;
    std::vector<int> c(static_cast<std::size_t>(nblocks), 0), members(static_cast<std::size_t>(nblocks), 0);
    for (std::size_t i = 0; i < k; ++i) {
      c[static_cast<std::size_t>(p[i])] += coefficients[i];
      ++members[static_cast<std::size_t>(p[i])];
    }
    std::int64_t mu = 1;
    for (int b : members)
      for (int j = 1; j < b; ++j) mu *= -j;
    Signal<Int> sums{0, {1}};
    for (int b : c) sums = convolve(sums, raster, b, step);
    for (std::size_t i = 0; i < sums.v.size(); ++i) distinct[static_cast<std::size_t>(sums.lo - lo) + i] += mu * sums.v[i];
    // Each block's transmitter against the others' sums.
    for (int b = 0; b < nblocks; ++b) {
      Signal<Int> rest{0, {1}};
      for (int other = 0; other < nblocks; ++other)
        if (other != b) rest = convolve(rest, raster, c[static_cast<std::size_t>(other)], step);
      const Int weight = mu * members[static_cast<std::size_t>(b)];
      for (std::int64_t n : raster.occupied) {
        const std::int64_t* cover = coverage.data() + (rest.lo + c[static_cast<std::size_t>(b)] * n - lo);
        Int value = 0;
        for (std::size_t i = 0; i < rest.v.size(); ++i) value += rest.v[i] * cover[i];
        per_channel[static_cast<std::size_t>(n)] += weight * value;
        step(rest.v.size());
      }
    }
  }
  std::vector<Int> below(size + 1, 0);
  for (std::size_t i = 0; i < size; ++i) below[i + 1] = below[i] + distinct[i];
  for (std::size_t r = 0; r < rx.size(); ++r)
    if (first[r] <= last[r])
      add_count(per_receiver[r],
                below[static_cast<std::size_t>(last[r] - lo + 1)] - below[static_cast<std::size_t>(first[r] - lo)]);
  for (std::size_t x = 0; x < raster.index.size(); ++x)
    add_count(per_transmitter[x], per_channel[static_cast<std::size_t>(raster.index[x])]);
}

}  // namespace

RasterArithmetic raster_arithmetic(double transmitters, double receivers, std::size_t positions) {
  // Over every set partition of the positions, the sizes of the Moebius
  // weights times T to the number of blocks add up to the rising factorial
  // T (T + 1) ... (T + k - 1): a bound of every tuple count summed; a
  // transmitter's share is at most k R / T of it.
  const double k = static_cast<double>(positions);
  double rising = 1;
  for (std::size_t i = 0; i < positions; ++i) rising *= transmitters + static_cast<double>(i);
  const double bound = rising * std::max(1.0, k * (receivers + 1) / std::max(transmitters, 1.0));
  if (bound < 0x1p62) return RasterArithmetic::narrow;
  if (bound < 0x1p125) return RasterArithmetic::wide;
  return RasterArithmetic::none;
}

void raster_count_type(const ChannelRaster& raster, const std::vector<Receiver>& rx, const std::vector<int>& coefficients,
                       int order, std::vector<std::int64_t>& per_receiver, std::vector<std::int64_t>& per_transmitter,
                       const std::function<void(std::uint64_t)>& step) {
  const double T = static_cast<double>(raster.index.size());
  switch (raster_arithmetic(T, static_cast<double>(rx.size()), coefficients.size())) {
    case RasterArithmetic::narrow:
      return count_type<std::int64_t>(raster, rx, coefficients, order, per_receiver, per_transmitter, step);
    case RasterArithmetic::wide:
      return count_type<Wide>(raster, rx, coefficients, order, per_receiver, per_transmitter, step);
    case RasterArithmetic::none:
      break;
  }
  throw std::overflow_error("the tuples of this site pass what 128-bit sums hold");
}

}  // namespace carmix
