// ways[j][r]: how many coefficient vectors of the outer carriers j .. o - 1
// have sizes within the limit adding up to at most r; a draw picks each
// coefficient's size a with the weight of the vectors left with r - a,
// through the cumulative sums of ways, so that every combination is as
// likely as any other.
#include "programs/carmix/product_estimate.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace carmix {

namespace {

// The table of the innermost carriers stays below this many combinations.
constexpr double kLargestTable = 4.0e5;

struct Tabled {
  double contribution;
  std::int32_t order;
};

/// ways[r] for vectors of `dimensions` components, each within `limit`.
std::vector<double> vector_counts(int dimensions, std::int32_t largest, std::int32_t limit) {
  std::vector<double> exactly(static_cast<std::size_t>(largest) + 1, 0.0);
  exactly[0] = 1;
  for (int d = 0; d < dimensions; ++d) {
    std::vector<double> next(exactly.size(), 0.0);
    // next[r] = exactly[r] + 2 * (exactly[r - 1] + ... + exactly[r - limit]).
    double window = 0;
    for (std::size_t r = 0; r < exactly.size(); ++r) {
      next[r] = exactly[r] + 2 * window;
      window += exactly[r];
      if (r + 1 > static_cast<std::size_t>(limit)) window -= exactly[r - static_cast<std::size_t>(limit)];
    }
    exactly = std::move(next);
  }
  // At most r: the running sum.
  for (std::size_t r = 1; r < exactly.size(); ++r) exactly[r] += exactly[r - 1];
  return exactly;
}

}  // namespace

double estimate_products(const EstimateQuery& q, int draws) {
  const int d = std::clamp(q.taking_part, 1, kCarrierCount);
  const std::int32_t N = q.upper_order;
  const std::int32_t M = std::min(q.coefficient_limit, N);
  if (N < 1 || M < 0 || q.FU < q.FL || q.FU <= 0) return 0;
  int inner = std::min(d, 3);
  while (inner > 1 && vector_counts(inner, N, M).back() > kLargestTable) --inner;
  const int outer = d - inner;

  std::vector<Tabled> table;
  {
    std::vector<std::int32_t> c(static_cast<std::size_t>(inner), -M);
    // Odometer over every inner vector within the limit and the order.
    while (true) {
      std::int32_t order = 0;
      double sum = 0;
      for (int i = 0; i < inner; ++i) {
        order += std::abs(c[static_cast<std::size_t>(i)]);
        sum += c[static_cast<std::size_t>(i)] * q.carriers[static_cast<std::size_t>(outer + i)];
      }
      if (order <= N) table.push_back({sum, order});
      int i = 0;
      while (i < inner && ++c[static_cast<std::size_t>(i)] > M) c[static_cast<std::size_t>(i++)] = -M;
      if (i == inner) break;
    }
  }
  std::sort(table.begin(), table.end(), [](const Tabled& a, const Tabled& b) { return a.contribution < b.contribution; });
  const double lowest = std::max(q.FL, 0.0);
  // The tabled combinations that bring `sum` into the window within the
  // order: all of them where the window holds few, a share of 256 evenly
  // spaced ones scaled up where it holds many.
  constexpr std::ptrdiff_t kLargestScan = 256;
  auto count_for = [&](double sum, std::int32_t used) {
    const auto first = std::lower_bound(table.begin(), table.end(), lowest - sum,
                                        [](const Tabled& a, double v) { return a.contribution < v; });
    const auto last = std::upper_bound(first, table.end(), q.FU - sum,
                                       [](double v, const Tabled& a) { return v < a.contribution; });
    const std::ptrdiff_t size = last - first;
    const std::ptrdiff_t stride = size > kLargestScan ? size / kLargestScan : 1;
    double n = 0, seen = 0;
    for (auto it = first; it < last; it += stride) {
      ++seen;
      if (it->contribution + sum <= 0) continue;
      const std::int32_t order = used + it->order;
      if (order >= q.lower_order && order <= N) ++n;
      if (last - it <= stride) break;
    }
    return seen > 0 ? n * static_cast<double>(size) / seen : 0.0;
  };
  if (outer == 0) return count_for(0, 0);

  // ways[j]: vectors of carriers j .. outer - 1; cumulative[j][r] = ways[j][0] + ... + ways[j][r].
  std::vector<std::vector<double>> ways(static_cast<std::size_t>(outer) + 1), cumulative(ways.size());
  for (int j = 0; j <= outer; ++j) {
    ways[static_cast<std::size_t>(j)] = vector_counts(outer - j, N, M);
    std::vector<double>& c = cumulative[static_cast<std::size_t>(j)];
    c.resize(ways[static_cast<std::size_t>(j)].size());
    double running = 0;
    for (std::size_t r = 0; r < c.size(); ++r) c[r] = running += ways[static_cast<std::size_t>(j)][r];
  }
  std::mt19937_64 random(0x5eed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  double total = 0;
  for (int draw = 0; draw < draws; ++draw) {
    std::int32_t left = N;
    double sum = 0;
    for (int j = 0; j < outer; ++j) {
      const std::vector<double>& rest = ways[static_cast<std::size_t>(j) + 1];
      const std::vector<double>& below = cumulative[static_cast<std::size_t>(j) + 1];
      const std::int32_t top = std::min(M, left);
      // Weight of sizes 0 .. a: rest[left] + 2 (rest[left - 1] + ... + rest[left - a]).
      auto weight_up_to = [&](std::int32_t a) {
        const double upper = left >= 1 ? below[static_cast<std::size_t>(left - 1)] : 0.0;
        const double lower = left - a - 1 >= 0 ? below[static_cast<std::size_t>(left - a - 1)] : 0.0;
        return rest[static_cast<std::size_t>(left)] + 2 * (upper - lower);
      };
      const double target = uniform(random) * weight_up_to(top);
      std::int32_t lo = 0, hi = top;
      while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (weight_up_to(mid) > target) hi = mid;
        else lo = mid + 1;
      }
      const std::int32_t sign = lo == 0 || uniform(random) < 0.5 ? 1 : -1;
      sum += sign * lo * q.carriers[static_cast<std::size_t>(j)];
      left -= lo;
    }
    total += count_for(sum, N - left);
  }
  return total / draws * ways[0][static_cast<std::size_t>(N)];
}

}  // namespace carmix
