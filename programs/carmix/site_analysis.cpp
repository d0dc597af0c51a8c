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
#include <stdexcept>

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

/// The boxes' indices in ascending order of `a`, sorted as contiguous records.
std::vector<Ranked> ascending_a(const std::vector<Box>& boxes) {
  std::vector<Ranked> order(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) order[i] = {boxes[i].a, static_cast<std::uint32_t>(i)};
  std::sort(order.begin(), order.end());
  return order;
}

/// The boxes' b values in ascending order, and each box's place among them.
struct RanksOfB {
  std::vector<std::int64_t> sorted;
  std::vector<std::uint32_t> rank;
  explicit RanksOfB(const std::vector<Box>& boxes) : sorted(boxes.size()), rank(boxes.size()) {
    std::vector<Ranked> order(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) order[i] = {boxes[i].b, static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k) {
      sorted[k] = order[k].key;
      rank[order[k].index] = static_cast<std::uint32_t>(k);
    }
  }
  std::size_t first_at_least(std::int64_t value) const {
    return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
  }
  std::size_t first_above(std::int64_t value) const {
    return static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
  }
};

/// Points with their two orders, worked out once for every type that
/// shares them.
struct PointSet {
  std::vector<Box> points;
  std::vector<Ranked> by_u;
  RanksOfB ranks;
  explicit PointSet(std::vector<Box> boxes) : points(std::move(boxes)), by_u(ascending_a(points)), ranks(points) {}
};

/// Both counts of a dominance between queries (a, b) and points (u, v):
/// for each query the points with u >= a and v <= b, for each point the
/// queries with a <= u and b >= v. Either may be left out (nullptr).
void dominance(const std::vector<Box>& queries, const PointSet& set, std::vector<std::int64_t>* by_query,
               std::vector<std::int64_t>* by_point, Stepper& s) {
  const std::vector<Box>& points = set.points;
  const std::vector<Ranked> queries_by_a = ascending_a(queries);
  const std::vector<Ranked>& points_by_u = set.by_u;
  if (by_query != nullptr) {
    const RanksOfB& vs = set.ranks;
    Fenwick tree(vs.sorted.size());
    by_query->assign(queries.size(), 0);
    std::size_t next = points_by_u.size();
    for (std::size_t k = queries_by_a.size(); k-- > 0;) {
      const Box& q = queries[queries_by_a[k].index];
      while (next > 0 && points_by_u[next - 1].key >= q.a) tree.add(vs.rank[points_by_u[--next].index]);
      (*by_query)[queries_by_a[k].index] = tree.below(vs.first_above(q.b));
      s.step();
    }
  }
  if (by_point != nullptr) {
    const RanksOfB bs(queries);
    Fenwick tree(bs.sorted.size());
    by_point->assign(points.size(), 0);
    std::size_t next = 0;
    std::int64_t inserted = 0;
    for (const Ranked& p : points_by_u) {
      while (next < queries_by_a.size() && queries_by_a[next].key <= p.key) {
        tree.add(bs.rank[queries_by_a[next++].index]);
        ++inserted;
      }
      (*by_point)[p.index] = inserted - tree.below(bs.first_at_least(points[p.index].b));
      s.step();
    }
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

/// The steps of one type counted by sorted ranges.
double range_type_steps(double T, double R, double k) {
  const double queries = std::pow(T, k - 1);
  const double points = k == 1 ? 0 : T * R;
  const double logs = std::log2(std::max(queries + points, 2.0));
  return k == 1 ? T * R : (2 * (queries + points) * logs + (k - 1) * queries * (std::log2(R + 2) + 2) * 2);
}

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

/// Whether the type goes through the channel histogram: exact there (one
/// raster, one bandwidth, counts inside 64 bits) and quicker.
bool through_raster(const std::optional<ChannelRaster>& raster, const ProductType& type, double T, double R,
                    SiteCountMethod method = SiteCountMethod::fastest) {
  const double k = static_cast<double>(type.coefficients.size());
  if (!raster || k < 2 || method == SiteCountMethod::ranges) return false;
  if (raster_arithmetic(T, R, type.coefficients.size()) == RasterArithmetic::none) return false;
  return method == SiteCountMethod::histogram || raster_type_steps(*raster, type.coefficients) < range_type_steps(T, R, k);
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
      const double k = static_cast<double>(type.coefficients.size());
      steps += through_raster(raster, type, T, R, method) ? raster_type_steps(*raster, type.coefficients)
                                                          : range_type_steps(T, R, k);
    }
  }
  return steps;
}

double site_count_bytes(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                        const std::vector<int>& orders, int max_transmitters, SiteCountMethod method) {
  const double T = static_cast<double>(tx.size());
  const double R = static_cast<double>(rx.size());
  std::vector<ProductType> types;
  for (int order : orders)
    for (ProductType& type : product_types(order, max_transmitters)) types.push_back(std::move(type));
  // The counts, and the receivers' own points.
  const double base = R * static_cast<double>(types.size()) * 8 + T * 16 + R * 60;
  if (tx.empty() || rx.empty()) return base;
  std::optional<ChannelRaster> raster;
  if (method != SiteCountMethod::ranges) raster = channel_raster(tx, rx);
  // A point set: its boxes, their order by u and their ranks by v.
  const double point_set = T * R * 44;
  std::vector<int> kept;  // the coefficients of the point sets held, as the count keeps them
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
      const int q = c.back();
      const double tuples = tuple_count(T, c);
      if (std::find(kept.begin(), kept.end(), q) == kept.end()) {
        // Built (its boxes sorted through a copy) before an older one goes.
        bytes += T * R * 32;
        if (kept.size() == 2) kept.erase(kept.begin());
        kept.push_back(q);
      }
      bytes += static_cast<double>(kept.size()) * point_set;
      // The tuples' boxes and transmitters, each query's count, then a sort
      // of them, their ranks and a tree of them; each point's count and a
      // tree of the points.
      bytes += tuples * (16 + 4 * (k - 1) + 8) + std::max(tuples * (16 + 28 + 8), tuples * (16 + 8 + 16 + 28 + 8)) +
               T * R * 16;
    }
    peak = std::max(peak, bytes);
  }
  return base + peak;
}

SiteCounts count_site(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                      const std::vector<int>& orders, int max_transmitters, const SiteCheckpoint& checkpoint,
                      SiteCountMethod method) {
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
  // The points of the last transmitter with each receiver, by its coefficient.
  std::vector<std::pair<int, std::unique_ptr<PointSet>>> point_sets;
  auto points_for = [&](int q) -> const PointSet& {
    for (const auto& [coefficient, set] : point_sets)
      if (coefficient == q) return *set;
    std::vector<Box> points;
    points.reserve(tx.size() * rx.size());
    for (std::size_t x = 0; x < tx.size(); ++x) {
      for (std::size_t r = 0; r < rx.size(); ++r) {
        const std::int64_t y = 2 * rx[r].frequency - 2 * q * tx[x].frequency;
        const std::int64_t z = std::abs(q) * tx[x].bandwidth + rx[r].bandwidth;
        points.push_back({y + z, y - z});
      }
    }
    // Two sets at most are kept: the memory of the rest goes back.
    if (point_sets.size() == 2) point_sets.erase(point_sets.begin());
    point_sets.emplace_back(q, std::make_unique<PointSet>(std::move(points)));
    return *point_sets.back().second;
  };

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
      // The estimate's steps are eight multiply-adds each, and the
      // stepper's eight of the estimate's.
      std::uint64_t pending = 0;
      raster_count_type(*raster, rx, c, type.order, per_receiver, per_transmitter, [&](std::uint64_t n) {
        pending += n;
        if (pending >= 64) {
          stepper.step(pending / 64);
          pending %= 64;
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
      const int q = c[k - 1];
      // The queries: every ordered tuple of the first k - 1 transmitters.
      std::vector<Box> queries;
      std::vector<std::uint32_t> tuples;
      const double expected = tuple_count(static_cast<double>(tx.size()), c);
      queries.reserve(static_cast<std::size_t>(expected));
      tuples.reserve(static_cast<std::size_t>(expected) * (k - 1));
      std::vector<std::size_t> tuple;
      for_each_tuple(tx.size(), k - 1, c, tuple, [&](const std::vector<std::size_t>& t) {
        stepper.step();
        const auto [S, W] = partial_product(c, tx, t);
        queries.push_back({2 * S - W, 2 * S + W});
        for (std::size_t i : t) tuples.push_back(static_cast<std::uint32_t>(i));
      });
      // The points: the last transmitter with each receiver.
      std::vector<std::int64_t> by_query, by_point;
      dominance(queries, points_for(q), &by_query, &by_point, stepper);
      for (std::size_t i = 0; i < queries.size(); ++i)
        for (std::size_t m = 0; m + 1 < k; ++m) per_transmitter[tuples[i * (k - 1) + m]] += by_query[i];
      for (std::size_t x = 0; x < tx.size(); ++x) {
        for (std::size_t r = 0; r < rx.size(); ++r) {
          const std::int64_t n = by_point[x * rx.size() + r];
          per_receiver[r] += n;
          per_transmitter[x] += n;
        }
      }
      // The last transmitter taken again from the tuple, position by position.
      for (std::size_t j = 0; j + 1 < k; ++j) {
        std::vector<Box> merged(queries.size());
        for (std::size_t i = 0; i < queries.size(); ++i) {
          const Transmitter& again = tx[tuples[i * (k - 1) + j]];
          const std::int64_t S2 = (queries[i].a + queries[i].b) / 2 + 2 * q * again.frequency;
          const std::int64_t W2 = (queries[i].b - queries[i].a) / 2 + std::abs(q) * again.bandwidth;
          merged[i] = {S2 - W2, S2 + W2};
        }
        std::vector<std::int64_t> d_query, d_point;
        dominance(merged, receiver_points, &d_query, &d_point, stepper);
        for (std::size_t i = 0; i < merged.size(); ++i) {
          for (std::size_t m = 0; m + 1 < k; ++m) per_transmitter[tuples[i * (k - 1) + m]] -= d_query[i];
          per_transmitter[tuples[i * (k - 1) + j]] -= d_query[i];
        }
        for (std::size_t r = 0; r < rx.size(); ++r) per_receiver[r] -= d_point[r];
      }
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
