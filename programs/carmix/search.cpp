// The seven loops in their fixed nesting (FA outermost, each from +M down to
// -M), leaving out only combinations that provably fail: order past the
// window, or a frequency the inner loops can no longer bring into it. Every
// candidate is still tested with the plain 32-bit sum in carrier order.
#include "programs/carmix/search.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace carmix {

std::int32_t coefficient_limit(std::int32_t upper_order) { return upper_order / 7 + 2; }

std::int64_t product_order(const Coefficients& coefficients) {
  std::int64_t order = 0;
  for (std::int32_t c : coefficients) order += std::llabs(c);
  return order;
}

namespace {

constexpr int kFE = 4;
constexpr int kFO1 = 5;
constexpr int kFO2 = 6;

// Bounds the rounding of the 32-bit sums: a handful of roundings of 2^-24
// each, relative to the largest magnitude on the way. A wider margin than
// needed only costs a few extra candidates, each tested exactly.
constexpr double kRoundingMargin = 1.0e-6;
// Subnormal sums round in absolute steps of 2^-149 at most.
constexpr double kSubnormalMargin = 1.0e-37;
// Relative rounding of the coefficient quotients, worked out in double.
constexpr double kQuotientMargin = 1.0e-9;
// Budgets up to this many order units are looked up in a table.
constexpr std::int64_t kReachTableLimit = 4096;
// The FO1, FO2 pairs are tabled for coefficient limits up to this.
constexpr std::int32_t kPairTableLimit = 64;
// More pair candidates than this for one running sum: walk the two loops.
constexpr std::size_t kMaxPairCandidates = 16;
// Buckets of the index into the pair table, per pair: enough that a lookup
// mostly lands on its entry or one before it.
constexpr std::size_t kBucketsPerPair = 4;

/// One FO1, FO2 coefficient pair with its exact contribution and its place
/// in the discovery order of the two innermost loops.
struct Pair {
  std::int32_t o1;
  std::int32_t o2;
  std::int32_t rank;
};

class Search {
 public:
  Search(const Carriers& carriers, int taking_part, float lowest_accepted, float FU, std::int32_t lower_order,
         std::int32_t upper_order, std::int32_t M, std::vector<Product>* table, ProgressSink& progress)
      : carriers_(taking(carriers.values(), taking_part)),
        taking_part_(taking_part),
        lowest_(lowest_accepted),
        FU_(FU),
        lower_(lower_order),
        upper_(upper_order),
        M_(M),
        table_(table),
        progress_(progress) {
    prepare_bounds();
    if (M_ <= kPairTableLimit) prepare_pairs();
  }

  void run() { level<0>(0, 0.0f); }

 private:
  // A carrier that takes no part counts as 0 in every bound; its loop runs
  // over the coefficient 0 alone.
  static std::array<float, kCarrierCount> taking(std::array<float, kCarrierCount> values, int taking_part) {
    for (int k = taking_part; k < kCarrierCount; ++k) values[k] = 0;
    return values;
  }

  std::int32_t limit_at(int K, std::int64_t budget) const {
    return K < taking_part_ ? coefficient_limit_for(budget, M_) : 0;
  }

  // The largest sum the carriers from `first` on can contribute with at most
  // `budget` order units left: greedy on the largest carriers, which is
  // optimal because every unit of order is worth one carrier magnitude.
  double reach_by_formula(int first, std::int64_t budget) const {
    double reach = 0;
    for (double magnitude : sorted_magnitudes_[first]) {
      if (budget <= 0) break;
      std::int64_t units = std::min<std::int64_t>(budget, M_);
      reach += static_cast<double>(units) * magnitude;
      budget -= units;
    }
    return reach;
  }

  double reach(int first, std::int64_t budget) const {
    const std::int64_t full = static_cast<std::int64_t>(kCarrierCount - first) * M_;
    if (budget > full) budget = full;
    const std::vector<double>& table = reach_table_[first];
    if (!table.empty()) return table[static_cast<std::size_t>(budget)];
    return reach_by_formula(first, budget);
  }

  void prepare_bounds() {
    for (int k = 0; k < kCarrierCount; ++k) {
      magnitudes_[k] = std::fabs(static_cast<double>(carriers_[k]));
      inverse_carriers_[k] = carriers_[k] == 0 ? 0.0 : 1.0 / static_cast<double>(carriers_[k]);
    }
    for (int first = 0; first <= kCarrierCount; ++first) {
      std::vector<double>& magnitudes = sorted_magnitudes_[first];
      magnitudes.assign(magnitudes_.begin() + first, magnitudes_.end());
      std::sort(magnitudes.begin(), magnitudes.end(), std::greater<>());
      const std::int64_t full = static_cast<std::int64_t>(kCarrierCount - first) * M_;
      if (full <= kReachTableLimit) {
        std::vector<double>& table = reach_table_[first];
        table.resize(static_cast<std::size_t>(full) + 1);
        for (std::int64_t budget = 0; budget <= full; ++budget)
          table[static_cast<std::size_t>(budget)] = reach_by_formula(first, budget);
      }
    }
    const double widest = reach_by_formula(0, static_cast<std::int64_t>(kCarrierCount) * M_);
    const double farthest = std::max(std::fabs(static_cast<double>(lowest_)), std::fabs(static_cast<double>(FU_)));
    margin_ = kRoundingMargin * (widest + farthest) + kSubnormalMargin;
    // Any running sum that passes the test against margin_ lies within
    // farthest + widest + margin_ (to a factor 1 + 1e-6), so its own slack
    // stays below this bound.
    slack_bound_ = 2 * kRoundingMargin * (farthest + widest) + 2 * margin_;
    fo_reach_ = static_cast<double>(M_) * (magnitudes_[kFO1] + magnitudes_[kFO2]);
  }

  void prepare_pairs() {
    const std::int32_t M1 = limit_at(kFO1, M_);
    const std::int32_t M2 = limit_at(kFO2, M_);
    std::vector<std::pair<double, Pair>> pairs;
    pairs.reserve(static_cast<std::size_t>(2 * M1 + 1) * static_cast<std::size_t>(2 * M2 + 1));
    std::int32_t rank = 0;
    for (std::int32_t o1 = M1; o1 >= -M1; --o1) {
      for (std::int32_t o2 = M2; o2 >= -M2; --o2) {
        // Exact in double: a coefficient of at most 7 bits times a 24-bit carrier.
        const double contribution = static_cast<double>(o1) * carriers_[kFO1] + static_cast<double>(o2) * carriers_[kFO2];
        pairs.push_back({contribution, Pair{o1, o2, rank++}});
      }
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [contribution, pair] : pairs) {
      pair_contributions_.push_back(contribution);
      pairs_.push_back(pair);
    }
    prepare_buckets();
  }

  // The first pair of each bucket of contributions, so that a lookup costs
  // a multiplication and a short step forward instead of a binary search
  // (the FE loop asks once per running sum, the hottest place of the search).
  void prepare_buckets() {
    const double lowest = pair_contributions_.front();
    const double span = pair_contributions_.back() - lowest;
    const std::size_t buckets = kBucketsPerPair * pair_contributions_.size();
    bucket_origin_ = lowest;
    bucket_scale_ = span > 0 ? static_cast<double>(buckets) / span : 0.0;
    bucket_last_ = static_cast<double>(buckets - 1);
    bucket_first_.assign(buckets + 1, static_cast<std::uint32_t>(pair_contributions_.size()));
    for (std::size_t i = pair_contributions_.size(); i-- > 0;)
      bucket_first_[bucket_of(pair_contributions_[i])] = static_cast<std::uint32_t>(i);
    // An empty bucket starts where the next one does.
    for (std::size_t b = buckets; b-- > 0;) bucket_first_[b] = std::min(bucket_first_[b], bucket_first_[b + 1]);
  }

  // Nondecreasing in x, as the rounded subtraction and multiplication are
  // monotonic: so a pair in an earlier bucket than x is smaller than x.
  std::size_t bucket_of(double x) const {
    return static_cast<std::size_t>(std::clamp((x - bucket_origin_) * bucket_scale_, 0.0, bucket_last_));
  }

  // The first pair whose contribution is at least `low` (the lower bound):
  // every pair before its bucket's first is smaller than `low`, and the rest
  // of the bucket is stepped over.
  std::size_t first_pair_from(double low) const {
    std::size_t i = bucket_first_[bucket_of(low)];
    while (i < pair_contributions_.size() && pair_contributions_[i] < low) ++i;
    return i;
  }

  // The coefficients c of level K (|c| <= limit) whose exact sum
  // sum_before + c * carrier lies in [low, high]: one range, since the sum is
  // monotonic in c. The callers widen [low, high] by the rounding of the
  // 32-bit sums, so the range holds every c that can succeed; each c in it is
  // still tested with the 32-bit sum.
  std::pair<std::int32_t, std::int32_t> coefficient_range(int K, std::int32_t limit, double sum_before,
                                                          double low, double high) const {
    const double inverse = inverse_carriers_[K];
    if (inverse == 0) return {-limit, limit};  // a zero carrier: c does not move the sum
    double from = (low - sum_before) * inverse;
    double to = (high - sum_before) * inverse;
    if (inverse < 0) std::swap(from, to);
    // The double arithmetic above rounds far less than this step.
    from -= kQuotientMargin * (1 + std::fabs(from));
    to += kQuotientMargin * (1 + std::fabs(to));
    // Truncation toward zero can only widen [ceil(from), floor(to)].
    const double bound = static_cast<double>(limit) + 1;
    const auto first = static_cast<std::int32_t>(std::clamp(from, -bound, bound));
    const auto last = static_cast<std::int32_t>(std::clamp(to, -bound, bound));
    return {std::max(-limit, first), std::min(limit, last)};
  }

  static std::int32_t coefficient_limit_for(std::int64_t budget, std::int32_t M) {
    return budget < M ? static_cast<std::int32_t>(budget) : M;
  }

  // The loops of FA .. FE (K = 0 .. 4); the FE loop hands each running sum
  // over to the FO1, FO2 pair.
  template <int K>
  void level(std::int64_t order_before, float sum_before) {
    if constexpr (K == 3) progress_.checkpoint();
    // A coefficient larger than the order budget would push the order past
    // the upper order, and the inner loops can only add to it.
    const std::int64_t budget = upper_ - order_before;
    const std::int32_t limit = limit_at(K, budget);
    const float carrier = carriers_[K];
    const double before = K == 0 ? 0.0 : static_cast<double>(sum_before);

    // Every c that passes the test in the loop has its running sum within the
    // window widened by the reach of the inner loops and slack_bound_; its
    // exact sum differs from that by two roundings more.
    const double widen = reach(K + 1, budget) + slack_bound_ +
                         kRoundingMargin * (std::fabs(before) + static_cast<double>(limit) * magnitudes_[K]);
    const auto [from, to] = coefficient_range(K, limit, before, lowest_ - widen, FU_ + widen);

    for (std::int32_t c = to; c >= from; --c) {
      const std::int64_t order = order_before + std::abs(c);
      if (order + static_cast<std::int64_t>(kCarrierCount - 1 - K) * M_ < lower_) continue;
      const float term = static_cast<float>(c) * carrier;
      const float sum = K == 0 ? term : sum_before + term;
      // Once the running sum is an infinity or NaN, so is the frequency.
      if (!std::isfinite(sum)) continue;
      const double rest = reach(K + 1, upper_ - order);
      const double here = sum;
      const double slack = kRoundingMargin * std::fabs(here) + margin_;
      if (here + rest + slack < lowest_ || here - rest - slack > FU_) continue;
      coefficients_[K] = c;
      if constexpr (K == kFE) {
        if (pairs_.empty()) fo_loops(order, sum);
        else fo_pairs(order, sum);
      } else {
        level<K + 1>(order, sum);
      }
    }
  }

  // The frequency differs from the exact sum before + o1 * FO1 + o2 * FO2 by
  // four roundings (two products, two sums), none larger than 2^-24 of the
  // largest magnitude on the way.
  double fo_widening(double before) const {
    return kRoundingMargin * (std::fabs(before) + fo_reach_) + margin_;
  }

  // The FO1, FO2 pairs for one running sum of FA .. FE, from the table of
  // pairs sorted by contribution: only the few whose exact total can land in
  // the window are tried, in discovery order.
  void fo_pairs(std::int64_t order_before, float sum_before) {
    const double before = sum_before;
    const double widen = fo_widening(before);
    const double low = lowest_ - widen - before;
    const double high = FU_ + widen - before;
    const std::size_t first = first_pair_from(low);
    std::size_t last = first;
    while (last < pair_contributions_.size() && pair_contributions_[last] <= high) {
      if (last - first == kMaxPairCandidates) {
        fo_loops(order_before, sum_before);
        return;
      }
      ++last;
    }
    if (first == last) return;

    const std::int64_t budget = upper_ - order_before;
    Pair candidates[kMaxPairCandidates];
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i) {
      const Pair& p = pairs_[i];
      const std::int64_t order = std::abs(p.o1) + std::abs(p.o2);
      if (order > budget || order_before + order < lower_) continue;
      // Insertion by rank keeps the discovery order of the two loops.
      std::size_t at = count++;
      while (at > 0 && candidates[at - 1].rank > p.rank) {
        candidates[at] = candidates[at - 1];
        --at;
      }
      candidates[at] = p;
    }
    const float FO1 = carriers_[kFO1];
    const float FO2 = carriers_[kFO2];
    for (std::size_t i = 0; i < count; ++i) {
      const Pair& p = candidates[i];
      const float sum_o1 = sum_before + static_cast<float>(p.o1) * FO1;
      const float F = sum_o1 + static_cast<float>(p.o2) * FO2;
      if (F >= lowest_ && F <= FU_) {
        coefficients_[kFO1] = p.o1;
        coefficients_[kFO2] = p.o2;
        accept(order_before + std::abs(p.o1) + std::abs(p.o2), F);
      }
    }
  }

  // The two innermost loops walked directly: the FO1 coefficients that leave
  // the FO2 term able to reach the window, and for each the FO2 coefficients
  // that land in it.
  void fo_loops(std::int64_t order_before, float sum_before) {
    const std::int64_t budget = upper_ - order_before;
    const std::int32_t limit = limit_at(kFO1, budget);
    const double before = sum_before;
    const double widen = fo_widening(before);
    const double rest = reach(kFO2, budget);
    const auto [from, to] = coefficient_range(kFO1, limit, before, lowest_ - rest - widen, FU_ + rest + widen);
    const float FO1 = carriers_[kFO1];
    const float FO2 = carriers_[kFO2];

    for (std::int32_t o1 = to; o1 >= from; --o1) {
      const std::int64_t order_o1 = order_before + std::abs(o1);
      if (order_o1 + M_ < lower_) continue;
      const float sum_o1 = sum_before + static_cast<float>(o1) * FO1;
      if (!std::isfinite(sum_o1)) continue;
      coefficients_[kFO1] = o1;
      const std::int32_t limit_o2 = limit_at(kFO2, upper_ - order_o1);
      const auto [first, last] = coefficient_range(kFO2, limit_o2, sum_o1, lowest_ - widen, FU_ + widen);
      for (std::int32_t o2 = last; o2 >= first; --o2) {
        const std::int64_t order = order_o1 + std::abs(o2);
        if (order < lower_) continue;
        const float F = sum_o1 + static_cast<float>(o2) * FO2;
        if (F >= lowest_ && F <= FU_) {
          coefficients_[kFO2] = o2;
          accept(order, F);
        }
      }
    }
  }

  void accept(std::int64_t order, float frequency) {
    const Product product{frequency, coefficients_};
    if (table_ != nullptr) table_->push_back(product);
    progress_.product_found(static_cast<std::int32_t>(order), product);
  }

  const std::array<float, kCarrierCount> carriers_;
  const int taking_part_;
  const float lowest_;
  const float FU_;
  const std::int64_t lower_;
  const std::int64_t upper_;
  const std::int32_t M_;
  std::vector<Product>* table_;  ///< nullptr: the products are only told
  ProgressSink& progress_;
  Coefficients coefficients_{};

  std::array<double, kCarrierCount> magnitudes_{};
  std::array<double, kCarrierCount> inverse_carriers_{};
  std::array<std::vector<double>, kCarrierCount + 1> sorted_magnitudes_;
  std::array<std::vector<double>, kCarrierCount + 1> reach_table_;
  double margin_ = 0;
  double slack_bound_ = 0;
  double fo_reach_ = 0;
  std::vector<double> pair_contributions_;  // ascending
  std::vector<Pair> pairs_;                 // in the same order
  std::vector<std::uint32_t> bucket_first_;  // per bucket, and the end after the last
  double bucket_origin_ = 0;
  double bucket_scale_ = 0;
  double bucket_last_ = 0;
};

/// The search proper, storing the products in `table` unless it is nullptr.
void search_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                     std::int32_t upper_order, std::vector<Product>* table, ProgressSink& progress,
                     int taking_part) {
  taking_part = std::clamp(taking_part, 0, kCarrierCount);
  const std::int32_t M = coefficient_limit(upper_order);
  // A loop of length 2M + 1 below 1 runs no times.
  if (M < 0) return;
  if (upper_order < lower_order || static_cast<std::int64_t>(kCarrierCount) * M < lower_order) return;
  // F > 0 and FL <= F <= FU, as one closed range of 32-bit values.
  const float lowest = FL > 0 ? FL : std::numeric_limits<float>::denorm_min();
  if (!(lowest <= FU)) return;

  Search(carriers, taking_part, lowest, FU, lower_order, upper_order, M, table, progress).run();
}

}  // namespace

void tell_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, ProgressSink& progress, int taking_part) {
  search_products(carriers, FL, FU, lower_order, upper_order, nullptr, progress, taking_part);
}

void find_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, std::vector<Product>& table, ProgressSink& progress,
                   int taking_part) {
  table.clear();
  search_products(carriers, FL, FU, lower_order, upper_order, &table, progress, taking_part);

  // Stable, so equal frequencies keep their discovery order, exactly as an
  // exchange sort that swaps only strictly smaller neighbours would leave them.
  std::stable_sort(table.begin(), table.end(),
                   [](const Product& a, const Product& b) { return a.frequency < b.frequency; });
}

}  // namespace carmix
