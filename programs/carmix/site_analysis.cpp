// Counting without listing: a type's transmitters split into all but the
// last (ordered tuples of distinct transmitters, the queries) and the last
// with a receiver (the points). Overlap of the product's band with the
// receiver's is |2F - 2R| <= W + B, which for a query's sum S and width w
// and a point's last term and receiver becomes two inequalities, one per
// side: a 2-D dominance count, done for all queries and points at once by
// sweeping one coordinate with a Fenwick tree over the other, both ways
// round (how many points each query hits, how many queries hit each point).
// Points whose transmitter is already in the query are then counted the
// same way against the receivers alone and taken off. Tuples keep equal
// coefficients in ascending order of transmitters; a product whose last
// coefficient is shared by others is met once for each of them, which is
// divided out at the end.
#include "programs/carmix/site_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>

#include "programs/carmix/site_raster.hpp"

namespace carmix {

namespace {

constexpr std::uint32_t kStepsPerCheckpoint = 1u << 16;

class Fenwick {
 public:
  explicit Fenwick(std::size_t n) : tree_(n + 1, 0) {}
  void add(std::size_t i) {
    for (++i; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  /// The count at 0 .. i - 1.
  std::int64_t below(std::size_t i) const {
    std::int64_t sum = 0;
    for (; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  std::vector<std::int64_t> tree_;
};

struct Box {
  std::int64_t a;  ///< a query: its lower reach; a point: u
  std::int64_t b;  ///< a query: its upper reach; a point: v
};

class Stepper {
 public:
  Stepper(const SiteCheckpoint& checkpoint, double total) : checkpoint_(checkpoint), total_(total) {}
  void step(std::uint64_t n = 1) {
    done_ += static_cast<double>(n);
    pending_ += n;
    if (pending_ >= kStepsPerCheckpoint) {
      pending_ = 0;
      if (checkpoint_) checkpoint_(total_ > 0 ? std::min(done_ / total_, 1.0) : 0.0);
    }
  }

 private:
  const SiteCheckpoint& checkpoint_;
  double total_;
  double done_ = 0;
  std::uint64_t pending_ = 0;
};

struct Ranked {
  std::int64_t key;
  std::uint32_t index;
  bool operator<(const Ranked& other) const { return key < other.key; }
};

/// Sorts by key: a radix sort on the keys' distance from the smallest, 16
/// bits a pass and only as many passes as the spread of the keys needs;
/// short runs by comparison.
void sort_ranked(std::vector<Ranked>& records) {
  constexpr int kBits = 16;
  constexpr std::size_t kValues = std::size_t{1} << kBits;
  if (records.size() < 4096) {
    std::sort(records.begin(), records.end());
    return;
  }
  std::int64_t lowest = records.front().key, highest = lowest;
  for (const Ranked& r : records) {
    lowest = std::min(lowest, r.key);
    highest = std::max(highest, r.key);
  }
  const std::uint64_t spread = static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest);
  std::vector<Ranked> other(records.size());
  std::vector<std::size_t> places(kValues);
  for (int shift = 0; shift < 64 && (spread >> shift) != 0; shift += kBits) {
    std::fill(places.begin(), places.end(), 0);
    auto digit = [&](const Ranked& r) {
      return static_cast<std::size_t>(((static_cast<std::uint64_t>(r.key) - static_cast<std::uint64_t>(lowest)) >> shift) &
                                      (kValues - 1));
    };
    for (const Ranked& r : records) ++places[digit(r)];
    std::size_t place = 0;
    for (std::size_t& p : places) place += std::exchange(p, place);
    for (const Ranked& r : records) other[places[digit(r)]++] = r;
    records.swap(other);
  }
}

/// The boxes' indices in ascending order of `a`, sorted as contiguous records.
std::vector<Ranked> ascending_a(const std::vector<Box>& boxes) {
  std::vector<Ranked> order(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) order[i] = {boxes[i].a, static_cast<std::uint32_t>(i)};
  sort_ranked(order);
  return order;
}

/// The boxes' b values in ascending order, and each box's place among them.
struct RanksOfB {
  std::vector<std::int64_t> sorted;
  std::vector<std::uint32_t> rank;
  explicit RanksOfB(const std::vector<Box>& boxes) : sorted(boxes.size()), rank(boxes.size()) {
    std::vector<Ranked> order(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) order[i] = {boxes[i].b, static_cast<std::uint32_t>(i)};
    sort_ranked(order);
    for (std::size_t k = 0; k < order.size(); ++k) {
      sorted[k] = order[k].key;
      rank[order[k].index] = static_cast<std::uint32_t>(k);
    }
  }
};

/// Points with their two orders, worked out once for every type that
/// shares them; for each point, how many points have a v below its own.
struct PointSet {
  std::vector<Box> points;
  std::vector<Ranked> by_u;
  RanksOfB ranks;
  std::vector<std::uint32_t> v_below;
  explicit PointSet(std::vector<Box> boxes)
      : points(std::move(boxes)), by_u(ascending_a(points)), ranks(points), v_below(points.size()) {
    for (std::size_t k = 0, first = 0; k < ranks.sorted.size(); ++k) {
      if (ranks.sorted[k] != ranks.sorted[first]) first = k;
      v_below[k] = static_cast<std::uint32_t>(first);
    }
    // By point rather than by place.
    std::vector<std::uint32_t> by_point(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) by_point[i] = v_below[ranks.rank[i]];
    v_below = std::move(by_point);
  }
};

/// Both counts of a dominance between queries (a, b) and points (u, v):
/// for each query the points with u >= a and v <= b, for each point the
/// queries with a <= u and b >= v. Either may be left out (nullptr). Each
/// query's place among the points' v (how many are at most its b) comes
/// from a merge of the queries sorted by b with the points' v, so that
/// the sweeps look nothing up.
void dominance(const std::vector<Box>& queries, const PointSet& set, std::vector<std::int64_t>* by_query,
               std::vector<std::int64_t>* by_point, Stepper& s) {
  const std::vector<Box>& points = set.points;
  const std::vector<Ranked> queries_by_a = ascending_a(queries);
  const std::vector<Ranked>& points_by_u = set.by_u;
  const RanksOfB& vs = set.ranks;
  std::vector<std::uint32_t> place(queries.size());
  {
    std::vector<Ranked> by_b(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) by_b[i] = {queries[i].b, static_cast<std::uint32_t>(i)};
    sort_ranked(by_b);
    std::size_t at = 0;
    for (const Ranked& q : by_b) {
      while (at < vs.sorted.size() && vs.sorted[at] <= q.key) ++at;
      place[q.index] = static_cast<std::uint32_t>(at);
    }
  }
  if (by_query != nullptr) {
    Fenwick tree(vs.sorted.size());
    by_query->assign(queries.size(), 0);
    std::size_t next = points_by_u.size();
    for (std::size_t k = queries_by_a.size(); k-- > 0;) {
      const std::uint32_t i = queries_by_a[k].index;
      while (next > 0 && points_by_u[next - 1].key >= queries[i].a) tree.add(vs.rank[points_by_u[--next].index]);
      (*by_query)[i] = tree.below(place[i]);
    }
    s.step(queries.size());
  }
  if (by_point != nullptr) {
    // A query goes in at its place, so that b >= v of a point exactly when
    // that place is beyond the number of v below the point's.
    Fenwick tree(vs.sorted.size() + 1);
    by_point->assign(points.size(), 0);
    std::size_t next = 0;
    std::int64_t inserted = 0;
    for (const Ranked& p : points_by_u) {
      while (next < queries_by_a.size() && queries_by_a[next].key <= p.key) {
        tree.add(place[queries_by_a[next++].index]);
        ++inserted;
      }
      (*by_point)[p.index] = inserted - tree.below(set.v_below[p.index] + std::size_t{1});
    }
    s.step(points.size());
  }
}

std::string type_name(const std::vector<int>& coefficients) {
  std::string name;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    const int c = coefficients[i];
    if (i > 0) name += c > 0 ? "+" : "\u2212";
    else if (c < 0) name += "\u2212";
    if (std::abs(c) != 1) name += std::to_string(std::abs(c));
    name += static_cast<char>('A' + i);
  }
  return name;
}

void add_types(int order, int max_transmitters, int largest, std::vector<int>& so_far, std::vector<ProductType>& out) {
  const int used = std::accumulate(so_far.begin(), so_far.end(), 0, [](int s, int c) { return s + std::abs(c); });
  if (used == order) {
    if (so_far.front() > 0) out.push_back({so_far, order, type_name(so_far)});
    return;
  }
  if (static_cast<int>(so_far.size()) == max_transmitters) return;
  for (int c = largest; c >= -order; --c) {
    if (c == 0 || used + std::abs(c) > order) continue;
    so_far.push_back(c);
    add_types(order, max_transmitters, c, so_far, out);
    so_far.pop_back();
  }
}

/// How many times the count meets each product: the tuples keep equal
/// coefficients in ascending order, but the last transmitter may be any of
/// those that share its coefficient.
std::int64_t symmetry(const std::vector<int>& c) {
  std::int64_t run = 1;
  for (std::size_t i = c.size() - 1; i > 0 && c[i - 1] == c.back(); --i) ++run;
  return run;
}

bool overlaps(std::int64_t F, std::int64_t W, const Receiver& r) {
  return std::llabs(2 * F - 2 * r.frequency) <= W + r.bandwidth;
}

/// Calls `visit(tuple)` for every tuple of `length` distinct indices below
/// `n` in which positions of equal coefficients `c` hold ascending indices:
/// each set of transmitters once per way it fills the distinct coefficients.
template <class Visit>
void for_each_tuple(std::size_t n, std::size_t length, const std::vector<int>& c, std::vector<std::size_t>& tuple,
                    Visit&& visit) {
  if (tuple.size() == length) {
    visit(tuple);
    return;
  }
  const std::size_t at = tuple.size();
  const std::size_t from = at > 0 && c[at] == c[at - 1] ? tuple.back() + 1 : 0;
  for (std::size_t i = from; i < n; ++i) {
    if (std::find(tuple.begin(), tuple.end(), i) != tuple.end()) continue;
    tuple.push_back(i);
    for_each_tuple(n, length, c, tuple, visit);
    tuple.pop_back();
  }
}

/// The centre S and the width W of the product of the tuple's transmitters
/// with the first k - 1 coefficients, before the last one is added.
struct PartialProduct {
  std::int64_t S = 0;
  std::int64_t W = 0;
};

PartialProduct partial_product(const std::vector<int>& c, const std::vector<Transmitter>& tx,
                               const std::vector<std::size_t>& tuple) {
  PartialProduct p;
  for (std::size_t i = 0; i < tuple.size(); ++i) {
    p.S += c[i] * tx[tuple[i]].frequency;
    p.W += std::abs(c[i]) * tx[tuple[i]].bandwidth;
  }
  return p;
}

/// Whether any product of the type can reach any receiver at all.
bool type_can_reach(const ProductType& type, const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx) {
  std::int64_t fmin = tx.front().frequency, fmax = fmin, bmax = 0;
  for (const Transmitter& t : tx) {
    fmin = std::min(fmin, t.frequency);
    fmax = std::max(fmax, t.frequency);
    bmax = std::max(bmax, t.bandwidth);
  }
  std::int64_t low = 0, high = 0, width = 0;
  for (int c : type.coefficients) {
    low += c > 0 ? c * fmin : c * fmax;
    high += c > 0 ? c * fmax : c * fmin;
    width += std::abs(c) * bmax;
  }
  for (const Receiver& r : rx) {
    if (2 * high + width >= 2 * r.frequency - r.bandwidth && 2 * low - width <= 2 * r.frequency + r.bandwidth)
      return true;
  }
  return false;
}

}  // namespace

std::vector<ProductType> product_types(int order, int max_transmitters) {
  std::vector<ProductType> types;
  for (int k = 1; k <= max_transmitters; ++k) {
    std::vector<ProductType> of_k;
    std::vector<int> so_far;
    add_types(order, k, order, so_far, of_k);
    for (ProductType& t : of_k)
      if (static_cast<int>(t.coefficients.size()) == k) types.push_back(std::move(t));
  }
  return types;
}

namespace {

/// How many tuples of the first k - 1 coefficients the count forms: the
/// ordered tuples of distinct transmitters, each run of equal coefficients
/// in ascending order.
double tuple_count(double T, const std::vector<int>& c) {
  double n = 1;
  std::size_t run = 0;
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    run = i > 0 && c[i] == c[i - 1] ? run + 1 : 1;
    n *= std::max(T - static_cast<double>(i), 0.0) / static_cast<double>(run);
  }
  return n;
}

/// The steps of one type counted by sorted ranges: for each transmitter in
/// a query, about 5 steps and 8 for each doubling of its block's points
/// beyond 256 (its sorts and tree walks, and those of the corrections); a
/// point about 84 (bench/carmix_site_bench).
double range_type_steps(double T, double R, const std::vector<int>& c) {
  const double k = static_cast<double>(c.size());
  if (k == 1) return T * R;
  const SiteBlocks blocks;
  const double tuples = tuple_count(T, c);
  const double block_count = std::max(1.0, std::ceil(tuples / (0.8 * static_cast<double>(blocks.queries))));
  // Where all the points fit one block, every batch of queries meets all of them.
  const double points = T * R <= static_cast<double>(blocks.points)
                            ? T * R
                            : std::min(T * R / block_count, static_cast<double>(blocks.points));
  return tuples * (k - 1) * (5 + 8 * std::log2(points / 256 + 1)) + T * R * 84;
}

/// Whether the type goes through the channel histogram: exact there (one
/// raster, one bandwidth, counts inside 64 bits) and quicker.
bool through_raster(const std::optional<ChannelRaster>& raster, const ProductType& type, double T, double R,
                    SiteCountMethod method = SiteCountMethod::fastest) {
  const double k = static_cast<double>(type.coefficients.size());
  if (!raster || k < 2 || method == SiteCountMethod::ranges) return false;
  if (raster_arithmetic(T, R, type.coefficients.size()) == RasterArithmetic::none) return false;
  return method == SiteCountMethod::histogram ||
         raster_type_steps(*raster, type.coefficients) < range_type_steps(T, R, type.coefficients);
}

/// The transmitters by ascending frequency: in these labels a run of equal
/// coefficients takes ascending frequencies, and the transmitters a range
/// of frequencies holds are a range of labels.
struct SortedTransmitters {
  std::vector<std::size_t> original;  ///< label -> index in the site
  std::vector<std::int64_t> f, b;
  std::int64_t widest = 0;
  explicit SortedTransmitters(const std::vector<Transmitter>& tx) : original(tx.size()), f(tx.size()), b(tx.size()) {
    std::iota(original.begin(), original.end(), std::size_t{0});
    std::stable_sort(original.begin(), original.end(),
                     [&](std::size_t x, std::size_t y) { return tx[x].frequency < tx[y].frequency; });
    for (std::size_t i = 0; i < tx.size(); ++i) {
      f[i] = tx[original[i]].frequency;
      b[i] = tx[original[i]].bandwidth;
      widest = std::max(widest, b[i]);
    }
  }
  /// The labels whose frequency lies in lo .. hi.
  std::pair<std::size_t, std::size_t> between(std::int64_t lo, std::int64_t hi) const {
    const auto first = std::lower_bound(f.begin(), f.end(), lo);
    const auto last = std::upper_bound(first, f.end(), hi);
    return {static_cast<std::size_t>(first - f.begin()), static_cast<std::size_t>(last - f.begin())};
  }
};


std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

/// The frequencies f with lo <= m f <= hi (m not 0).
std::pair<std::int64_t, std::int64_t> solve_multiple(std::int64_t m, std::int64_t lo, std::int64_t hi) {
  if (m > 0) return {ceil_div(lo, m), floor_div(hi, m)};
  return {ceil_div(hi, m), floor_div(lo, m)};
}

/// One type counted by sorted ranges, block after block: the tuples of the
/// first k - 1 transmitters cut by their doubled centre 2S into blocks of
/// a bounded number (boundaries from a sample of random tuples), and each
/// block's queries counted against the points its reach can hit (y within
/// the widest product's reach of the block), so that memory is bounded by
/// the block and every (query, point) pair is met in one block only.
void count_in_blocks(const SortedTransmitters& s, const std::vector<Receiver>& rx, const PointSet& receiver_points,
                     const std::vector<int>& c, std::vector<std::int64_t>& per_receiver,
                     std::vector<std::int64_t>& per_transmitter, Stepper& stepper, const SiteBlocks& limits) {
  const std::size_t T = s.f.size();
  const std::size_t k = c.size();
  const std::size_t m = k - 1;
  const int q = c[k - 1];
  std::int64_t widest_receiver = 0;
  for (const Receiver& r : rx) widest_receiver = std::max(widest_receiver, r.bandwidth);
  std::int64_t reach = std::abs(q) * s.widest + widest_receiver;
  for (std::size_t i = 0; i < m; ++i) reach += std::abs(c[i]) * s.widest;

  // The points whose y lies in lo .. hi: for each receiver a range of labels.
  auto each_point = [&](std::int64_t lo, std::int64_t hi, auto&& visit) {
    for (std::size_t r = 0; r < rx.size(); ++r) {
      // y = 2R - 2q f in lo .. hi: 2q f in 2R - hi .. 2R - lo.
      const auto [f_lo, f_hi] = solve_multiple(2 * q, 2 * rx[r].frequency - hi, 2 * rx[r].frequency - lo);
      if (f_lo > f_hi) continue;
      const auto [first, last] = s.between(f_lo, f_hi);
      visit(r, first, last);
    }
  };
  auto points_between = [&](std::int64_t lo, std::int64_t hi) {
    double n = 0;
    each_point(lo, hi, [&](std::size_t, std::size_t first, std::size_t last) { n += static_cast<double>(last - first); });
    return n;
  };

  // The blocks' boundaries on 2S: quantiles of random tuples.
  std::int64_t S_low = 0, S_high = 0;
  for (std::size_t i = 0; i < m; ++i) {
    S_low += c[i] * (c[i] > 0 ? s.f.front() : s.f.back());
    S_high += c[i] * (c[i] > 0 ? s.f.back() : s.f.front());
  }
  std::vector<std::int64_t> bounds = {2 * S_low};
  const double all = tuple_count(static_cast<double>(T), c);
  if (all > static_cast<double>(limits.queries)) {
    std::mt19937_64 random(0xb10c);
    std::uniform_int_distribution<std::size_t> pick(0, T - 1);
    const std::size_t draws = 200000;
    std::vector<std::int64_t> sample;
    sample.reserve(draws);
    while (sample.size() < draws) {
      std::int64_t S = 0;
      for (std::size_t i = 0; i < m; ++i) S += c[i] * s.f[pick(random)];
      sample.push_back(2 * S);
    }
    std::sort(sample.begin(), sample.end());
    const std::size_t blocks = static_cast<std::size_t>(std::ceil(all / (0.8 * static_cast<double>(limits.queries))));
    for (std::size_t i = 1; i < blocks; ++i) {
      const std::int64_t at = sample[i * draws / blocks];
      if (at > bounds.back() && at <= 2 * S_high) bounds.push_back(at);
    }
  }
  if (2 * S_high + 1 > bounds.back()) bounds.push_back(2 * S_high + 1);
  // Blocks whose reach holds too many points are halved, down to the reach.
  std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    std::vector<std::pair<std::int64_t, std::int64_t>> pending = {{bounds[i], bounds[i + 1]}};
    while (!pending.empty()) {
      const auto [lo, hi] = pending.back();
      pending.pop_back();
      if (hi - lo > 4 * reach + 2 &&
          points_between(lo - reach, hi + reach) > static_cast<double>(limits.points)) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        pending.push_back({mid, hi});
        pending.push_back({lo, mid});
      } else {
        blocks.push_back({lo, hi});
      }
    }
  }

  // The receivers by doubled centre, and whether the corrections look them
  // up one by one: where a merged product's reach holds only a few of them.
  std::vector<Ranked> by_centre(rx.size());
  for (std::size_t r = 0; r < rx.size(); ++r) by_centre[r] = {2 * rx[r].frequency, static_cast<std::uint32_t>(r)};
  std::sort(by_centre.begin(), by_centre.end());
  const double receiver_span =
      static_cast<double>(by_centre.back().key - by_centre.front().key) + 1.0;
  const double merged_reach = 2.0 * static_cast<double>(reach + (std::abs(q) + 1) * s.widest + widest_receiver);
  const bool direct = static_cast<double>(rx.size()) * merged_reach / receiver_span <= limits.direct_receivers;
  std::vector<Box> queries;
  std::vector<std::uint32_t> tuples;
  std::vector<std::size_t> tuple;
  // The queries gathered so far against a set of points (none: no point
  // lies within their reach), then the repeats of the last transmitter.
  using Owners = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // (label, receiver)
  auto settle = [&](const PointSet* set, const Owners& owners) {
    if (queries.empty()) return;
    std::vector<std::int64_t> by_query, by_point;
    if (set != nullptr && !set->points.empty()) {
      dominance(queries, *set, &by_query, &by_point, stepper);
      for (std::size_t i = 0; i < queries.size(); ++i)
        for (std::size_t j = 0; j < m; ++j) per_transmitter[tuples[i * m + j]] += by_query[i];
      for (std::size_t p = 0; p < owners.size(); ++p) {
        per_receiver[owners[p].second] += by_point[p];
        per_transmitter[owners[p].first] += by_point[p];
      }
    }
    // The last transmitter taken again from the tuple, position by position.
    std::vector<Box> merged(queries.size());
    for (std::size_t j = 0; j < m; ++j) {
      for (std::size_t i = 0; i < queries.size(); ++i) {
        const std::size_t again = tuples[i * m + j];
        const std::int64_t S2 = (queries[i].a + queries[i].b) / 2 + 2 * q * s.f[again];
        const std::int64_t W2 = (queries[i].b - queries[i].a) / 2 + std::abs(q) * s.b[again];
        merged[i] = {S2 - W2, S2 + W2};
      }
      std::vector<std::int64_t> d_query, d_point;
      if (direct) {
        // Few receivers within any merged product's reach: each looked up
        // by its centre and checked.
        d_query.assign(merged.size(), 0);
        d_point.assign(rx.size(), 0);
        for (std::size_t i = 0; i < merged.size(); ++i) {
          const std::int64_t centre = (merged[i].a + merged[i].b) / 2;
          const std::int64_t width = (merged[i].b - merged[i].a) / 2;
          auto it = std::lower_bound(by_centre.begin(), by_centre.end(), centre - width - widest_receiver,
                                     [](const Ranked& r, std::int64_t v) { return r.key < v; });
          for (; it != by_centre.end() && it->key <= centre + width + widest_receiver; ++it) {
            if (std::llabs(centre - it->key) > width + rx[it->index].bandwidth) continue;
            ++d_query[i];
            ++d_point[it->index];
          }
        }
        stepper.step(merged.size());
      } else {
        dominance(merged, receiver_points, &d_query, &d_point, stepper);
      }
      for (std::size_t i = 0; i < merged.size(); ++i) {
        for (std::size_t n = 0; n < m; ++n) per_transmitter[tuples[i * m + n]] -= d_query[i];
        per_transmitter[tuples[i * m + j]] -= d_query[i];
      }
      for (std::size_t r = 0; r < rx.size(); ++r) per_receiver[r] -= d_point[r];
    }
    queries.clear();
    tuples.clear();
  };
  // The points whose y lies in lo .. hi, and their owners.
  auto gather_points = [&](std::int64_t lo, std::int64_t hi, Owners& owners) {
    std::vector<Box> points;
    each_point(lo, hi, [&](std::size_t r, std::size_t first, std::size_t last) {
      for (std::size_t x = first; x < last; ++x) {
        const std::int64_t y = 2 * rx[r].frequency - 2 * q * s.f[x];
        const std::int64_t z = std::abs(q) * s.b[x] + rx[r].bandwidth;
        points.push_back({y + z, y - z});
        owners.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(r)});
      }
    });
    return points;
  };
  // Where every point fits one block, the tuples are formed once, in
  // batches of a block's queries against all the points; otherwise block
  // by block, each block's tuples against the points within their reach.
  const bool one_point_set = static_cast<double>(T) * static_cast<double>(rx.size()) <= static_cast<double>(limits.points);
  std::optional<PointSet> all_points;
  Owners all_owners;
  if (one_point_set) {
    all_points.emplace(gather_points(bounds.front() - reach, bounds.back() + reach, all_owners));
    blocks.assign(1, {bounds.front(), bounds.back()});
  }
  for (const auto& block : blocks) {
    const std::int64_t lo = block.first, hi = block.second;
    // The queries with lo <= 2S < hi: every prefix, then the last place's
    // range of labels.
    auto prefix = [&](auto&& self, std::int64_t S, std::int64_t W) -> void {
      const std::size_t at = tuple.size();
      if (at + 1 == m) {
        const auto [f_lo, f_hi] = solve_multiple(2 * c[at], lo - 2 * S, hi - 1 - 2 * S);
        if (f_lo > f_hi) return;
        auto [first, last] = s.between(f_lo, f_hi);
        if (at > 0 && c[at] == c[at - 1]) first = std::max(first, tuple.back() + 1);
        for (std::size_t x = first; x < last; ++x) {
          if (std::find(tuple.begin(), tuple.end(), x) != tuple.end()) continue;
          const std::int64_t S2 = S + c[at] * s.f[x];
          const std::int64_t W2 = W + std::abs(c[at]) * s.b[x];
          queries.push_back({2 * S2 - W2, 2 * S2 + W2});
          for (std::size_t t : tuple) tuples.push_back(static_cast<std::uint32_t>(t));
          tuples.push_back(static_cast<std::uint32_t>(x));
          if (one_point_set && queries.size() >= limits.queries) settle(&*all_points, all_owners);
        }
        stepper.step(last > first ? last - first : 1);
        return;
      }
      const std::size_t from = at > 0 && c[at] == c[at - 1] ? tuple.back() + 1 : 0;
      for (std::size_t x = from; x < T; ++x) {
        if (std::find(tuple.begin(), tuple.end(), x) != tuple.end()) continue;
        tuple.push_back(x);
        self(self, S + c[at] * s.f[x], W + std::abs(c[at]) * s.b[x]);
        tuple.pop_back();
      }
    };
    prefix(prefix, 0, 0);
    if (one_point_set) {
      settle(&*all_points, all_owners);
      continue;
    }
    if (queries.empty()) continue;
    // The points the block's queries can reach.
    Owners owners;
    std::vector<Box> points = gather_points(lo - reach, hi + reach, owners);
    const PointSet set(std::move(points));
    settle(&set, owners);
  }
}

}  // namespace

double site_count_steps(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                        const std::vector<int>& orders, int max_transmitters, SiteCountMethod method) {
  double steps = 0;
  const double T = static_cast<double>(tx.size());
  const double R = static_cast<double>(rx.size());
  std::optional<ChannelRaster> raster;
  if (method != SiteCountMethod::ranges) raster = channel_raster(tx, rx);
  for (int order : orders) {
    for (const ProductType& type : product_types(order, max_transmitters)) {
      if (type.coefficients.size() > tx.size() || !type_can_reach(type, tx, rx)) continue;
      steps += through_raster(raster, type, T, R, method) ? raster_type_steps(*raster, type.coefficients)
                                                          : range_type_steps(T, R, type.coefficients);
    }
  }
  return steps;
}

double site_count_bytes(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                        const std::vector<int>& orders, int max_transmitters, SiteCountMethod method,
                        const SiteBlocks& blocks) {
  const double T = static_cast<double>(tx.size());
  const double R = static_cast<double>(rx.size());
  std::vector<ProductType> types;
  for (int order : orders)
    for (ProductType& type : product_types(order, max_transmitters)) types.push_back(std::move(type));
  // The counts (a row of them per receiver), the receivers' own points, and
  // the site as read (a name and a record each).
  const double base = R * (static_cast<double>(types.size()) * 8 + 60 + 200) + T * (16 + 100);
  if (tx.empty() || rx.empty()) return base;
  std::optional<ChannelRaster> raster;
  if (method != SiteCountMethod::ranges) raster = channel_raster(tx, rx);
  double peak = 0;
  for (const ProductType& type : types) {
    const std::vector<int>& c = type.coefficients;
    const double k = static_cast<double>(c.size());
    if (k > T || !type_can_reach(type, tx, rx)) continue;
    double bytes = (T + R) * 16;  // the type's counts per receiver and per transmitter
    if (through_raster(raster, type, T, R, method)) {
      double span = 0;
      for (int x : c) span += std::abs(x) * static_cast<double>(raster->channels);
      const double wide =
          raster_arithmetic(T, R, c.size()) == RasterArithmetic::narrow ? 8 : 16;
      // Coverage, prefix sums and the sums of each partition.
      bytes += span * (16 + 3 * wide) + static_cast<double>(raster->channels) * wide;
    } else if (k >= 2) {
      // One block at a time: its queries (their boxes, transmitters and
      // counts, the sorts and the merged boxes of the corrections) and its
      // points (boxes, owners, their sorts and ranks, counts and trees).
      const double tuples = tuple_count(T, c);
      const double block_count = std::max(1.0, std::ceil(tuples / (0.8 * static_cast<double>(blocks.queries))));
      const double queries = tuples / block_count * 1.1;
      const double points = std::min(T * R / block_count * 1.2, static_cast<double>(blocks.points));
      bytes += queries * (90 + 4 * (k - 1)) + points * 90 + T * 24;
    }
    peak = std::max(peak, bytes);
  }
  return base + peak;
}

SiteCounts count_site(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                      const std::vector<int>& orders, int max_transmitters, const SiteCheckpoint& checkpoint,
                      SiteCountMethod method, const SiteBlocks& blocks) {
  SiteCounts counts;
  for (int order : orders)
    for (ProductType& type : product_types(order, max_transmitters)) counts.types.push_back(std::move(type));
  counts.hits.assign(rx.size(), std::vector<std::int64_t>(counts.types.size(), 0));
  counts.culprit.assign(tx.size(), 0);
  if (tx.empty() || rx.empty()) return counts;
  Stepper stepper(checkpoint, site_count_steps(tx, rx, orders, max_transmitters, method) / 8);
  std::optional<ChannelRaster> raster;
  if (method != SiteCountMethod::ranges) raster = channel_raster(tx, rx);

  std::vector<Box> receiver_boxes(rx.size());
  for (std::size_t r = 0; r < rx.size(); ++r)
    receiver_boxes[r] = {2 * rx[r].frequency + rx[r].bandwidth, 2 * rx[r].frequency - rx[r].bandwidth};
  const PointSet receiver_points(std::move(receiver_boxes));
  // The transmitters in ascending order of frequency, for the blocks.
  std::optional<SortedTransmitters> sorted;
  std::vector<std::int64_t> sorted_share(tx.size(), 0);

  for (std::size_t t_index = 0; t_index < counts.types.size(); ++t_index) {
    const ProductType& type = counts.types[t_index];
    const std::vector<int>& c = type.coefficients;
    const std::size_t k = c.size();
    if (k > tx.size() || !type_can_reach(type, tx, rx)) continue;
    const std::int64_t sym = symmetry(c);
    // Both counted once per ordering of equal coefficients, divided at the end.
    std::vector<std::int64_t> per_receiver(rx.size(), 0);
    std::vector<std::int64_t> per_transmitter(tx.size(), 0);
    if (through_raster(raster, type, static_cast<double>(tx.size()), static_cast<double>(rx.size()), method)) {
      // The estimate's steps are 0.4 multiply-adds each, and the
      // stepper's eight of the estimate's: one a 20 multiply-adds.
      std::uint64_t pending = 0;
      raster_count_type(*raster, rx, c, type.order, per_receiver, per_transmitter, [&](std::uint64_t n) {
        pending += n;
        if (pending >= 20) {
          stepper.step(pending / 20);
          pending %= 20;
        }
      });
      // Every ordering of equal coefficients was met, not only the last's.
      std::int64_t orderings = 1;
      for (std::size_t i = 0, run = 1; i < k; ++i, ++run) {
        if (i > 0 && c[i] != c[i - 1]) run = 1;
        orderings *= static_cast<std::int64_t>(run);
      }
      for (std::size_t r = 0; r < rx.size(); ++r) counts.hits[r][t_index] = per_receiver[r] / orderings;
      for (std::size_t x = 0; x < tx.size(); ++x) counts.culprit[x] += per_transmitter[x] / orderings;
      continue;
    }
    if (k == 1) {
      for (std::size_t x = 0; x < tx.size(); ++x) {
        for (std::size_t r = 0; r < rx.size(); ++r) {
          if (overlaps(c[0] * tx[x].frequency, std::abs(c[0]) * tx[x].bandwidth, rx[r])) {
            ++per_receiver[r];
            ++per_transmitter[x];
          }
        }
        stepper.step(rx.size());
      }
    } else {
      if (!sorted) sorted.emplace(tx);
      std::fill(sorted_share.begin(), sorted_share.end(), 0);
      count_in_blocks(*sorted, rx, receiver_points, c, per_receiver, sorted_share, stepper, blocks);
      for (std::size_t i = 0; i < tx.size(); ++i) per_transmitter[sorted->original[i]] += sorted_share[i];
    }
    for (std::size_t r = 0; r < rx.size(); ++r) counts.hits[r][t_index] = per_receiver[r] / sym;
    // Each hit counts once for each of its k transmitters.
    for (std::size_t x = 0; x < tx.size(); ++x) counts.culprit[x] += per_transmitter[x] / sym;
  }
  if (checkpoint) checkpoint(1.0);
  return counts;
}

std::vector<SiteProduct> list_receiver(const std::vector<Transmitter>& tx, const Receiver& rx,
                                       const std::vector<ProductType>& types, const SiteCheckpoint& checkpoint) {
  std::vector<SiteProduct> found;
  if (tx.empty()) return found;
  std::vector<std::size_t> by_frequency(tx.size());
  std::iota(by_frequency.begin(), by_frequency.end(), std::size_t{0});
  std::sort(by_frequency.begin(), by_frequency.end(),
            [&](std::size_t a, std::size_t b) { return tx[a].frequency < tx[b].frequency; });
  std::vector<std::int64_t> frequencies(tx.size());
  std::int64_t bmax = 0;
  for (std::size_t i = 0; i < tx.size(); ++i) {
    frequencies[i] = tx[by_frequency[i]].frequency;
    bmax = std::max(bmax, tx[i].bandwidth);
  }
  Stepper stepper(checkpoint, 0);
  std::vector<Receiver> one{rx};
  for (std::size_t t_index = 0; t_index < types.size(); ++t_index) {
    const std::vector<int>& c = types[t_index].coefficients;
    const std::size_t k = c.size();
    if (k > tx.size() || !type_can_reach(types[t_index], tx, one)) continue;
    const int q = c[k - 1];
    std::vector<std::size_t> tuple;
    // Equal coefficients take their transmitters in ascending order, the
    // last one too, so that each product comes once.
    for_each_tuple(tx.size(), k - 1, c, tuple, [&](const std::vector<std::size_t>& t) {
      stepper.step();
      const auto [S, W] = partial_product(c, tx, t);
      // |2S + 2q f - 2R| <= W + |q| b + B, with b at most bmax.
      const long double reach = static_cast<long double>(W + std::abs(q) * bmax + rx.bandwidth);
      const long double centre = static_cast<long double>(2 * rx.frequency - 2 * S);
      long double from = (centre - reach) / (2.0L * q);
      long double to = (centre + reach) / (2.0L * q);
      if (from > to) std::swap(from, to);
      const auto first = std::lower_bound(frequencies.begin(), frequencies.end(),
                                          static_cast<std::int64_t>(std::floor(from)) - 1);
      for (auto it = first; it != frequencies.end() && static_cast<long double>(*it) <= to + 1; ++it) {
        const std::size_t x = by_frequency[static_cast<std::size_t>(it - frequencies.begin())];
        if (std::find(t.begin(), t.end(), x) != t.end()) continue;
        if (k >= 2 && c[k - 1] == c[k - 2] && x < t[k - 2]) continue;
        const std::int64_t F = S + q * tx[x].frequency;
        const std::int64_t Wp = W + std::abs(q) * tx[x].bandwidth;
        if (!overlaps(F, Wp, rx)) continue;
        SiteProduct p;
        p.frequency = F;
        p.width = Wp;
        p.type = t_index;
        for (std::size_t i = 0; i + 1 < k; ++i) p.terms.emplace_back(c[i], t[i]);
        p.terms.emplace_back(q, x);
        found.push_back(std::move(p));
      }
    });
  }
  std::sort(found.begin(), found.end(), [](const SiteProduct& a, const SiteProduct& b) {
    if (a.frequency != b.frequency) return a.frequency < b.frequency;
    if (a.type != b.type) return a.type < b.type;
    return a.terms < b.terms;
  });
  return found;
}

std::string product_formula(const SiteProduct& product, const std::vector<Transmitter>& tx) {
  std::string text;
  for (std::size_t i = 0; i < product.terms.size(); ++i) {
    const auto [c, x] = product.terms[i];
    if (i > 0) text += c > 0 ? " + " : " \u2212 ";
    else if (c < 0) text += "\u2212";
    if (std::abs(c) != 1) text += std::to_string(std::abs(c)) + "\u00B7";
    text += tx[x].name;
  }
  return text;
}

}  // namespace carmix
