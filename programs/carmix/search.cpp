// The seven loops in their fixed nesting (FA outermost, each from +M down to
// -M), leaving out only combinations that provably fail: order past the
// window, or a frequency the inner loops can no longer bring into it. Every
// candidate is still tested with the plain 32-bit sum in carrier order.
// The table is then sorted by frequency (frequency_sort.hpp).
#include "programs/carmix/search.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "programs/carmix/frequency_sort.hpp"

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
// The FE, FO1, FO2 triples are tabled for coefficient limits up to this:
// 41^3 triples, two megabytes with their index.
constexpr std::int32_t kTripleTableLimit = 20;
// More candidates than this for one running sum: the sum is handed over to
// the loop one level further in.
constexpr std::size_t kMaxPairCandidates = 16;
constexpr std::size_t kMaxTripleCandidates = 32;
// Buckets of the index into a table of combinations, per combination:
// enough that a lookup mostly lands on its entry or one before it.
constexpr std::size_t kBucketsPerCombination = 4;
// The room for products that an empty table is given first.
constexpr std::size_t kFirstTableRoom = 1024;


/// One FO1, FO2 coefficient pair and its place in the discovery order of the
/// two innermost loops.
struct Pair {
  std::int32_t o1;
  std::int32_t o2;
  std::int32_t rank;
};

/// One FE, FO1, FO2 coefficient triple (each within kTripleTableLimit), its
/// order and its place in the discovery order of the three innermost loops.
struct Triple {
  std::int32_t rank;
  std::int8_t e;
  std::int8_t o1;
  std::int8_t o2;
  std::uint8_t order;
};

/// Combinations of the innermost coefficients sorted by their contribution
/// to the frequency, worked out in double, with an index of equal buckets
/// over their span: finding the first one from a bound costs a
/// multiplication and a short step forward instead of a binary search (the
/// innermost loop left asks once per running sum, the hottest place of the
/// search).
template <class Combination>
class CombinationTable {
 public:
  bool empty() const { return contributions_.empty(); }
  std::size_t size() const { return contributions_.size(); }
  double contribution(std::size_t i) const { return contributions_[i]; }
  const Combination& operator[](std::size_t i) const { return combinations_[i]; }

  void assign(std::vector<std::pair<double, Combination>> combinations) {
    std::sort(combinations.begin(), combinations.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    contributions_.clear();
    combinations_.clear();
    for (const auto& [contribution, combination] : combinations) {
      contributions_.push_back(contribution);
      combinations_.push_back(combination);
    }
    if (contributions_.empty()) return;
    const double lowest = contributions_.front();
    const double span = contributions_.back() - lowest;
    const std::size_t buckets = kBucketsPerCombination * contributions_.size();
    origin_ = lowest;
    scale_ = span > 0 ? static_cast<double>(buckets) / span : 0.0;
    last_bucket_ = static_cast<double>(buckets - 1);
    bucket_first_.assign(buckets + 1, static_cast<std::uint32_t>(contributions_.size()));
    for (std::size_t i = contributions_.size(); i-- > 0;)
      bucket_first_[bucket_of(contributions_[i])] = static_cast<std::uint32_t>(i);
    // An empty bucket starts where the next one does.
    for (std::size_t b = buckets; b-- > 0;) bucket_first_[b] = std::min(bucket_first_[b], bucket_first_[b + 1]);
  }

  /// The first combination whose contribution is at least `low`, or size():
  /// every combination before its bucket's first is smaller than `low`, and
  /// the rest of the bucket is stepped over.
  std::size_t first_from(double low) const {
    std::size_t i = bucket_first_[bucket_of(low)];
    while (i < contributions_.size() && contributions_[i] < low) ++i;
    return i;
  }

 private:
  // Nondecreasing in x, as the rounded subtraction and multiplication are
  // monotonic: so a combination in an earlier bucket than x is smaller than x.
  std::size_t bucket_of(double x) const {
    return static_cast<std::size_t>(std::clamp((x - origin_) * scale_, 0.0, last_bucket_));
  }

  std::vector<double> contributions_;  // ascending
  std::vector<Combination> combinations_;  // in the same order
  std::vector<std::uint32_t> bucket_first_;  // per bucket, and the end after the last
  double origin_ = 0;
  double scale_ = 0;
  double last_bucket_ = 0;
};

/// Adds `item` to the first `count` candidates, which are kept in order of
/// rank: the discovery order of the loops the table stands for.
template <typename Candidate>
void insert_by_rank(Candidate* candidates, std::size_t& count, const Candidate& item) {
  std::size_t at = count++;
  while (at > 0 && candidates[at - 1].rank > item.rank) {
    candidates[at] = candidates[at - 1];
    --at;
  }
  candidates[at] = item;
}

class Search {
 public:
  Search(const Carriers& carriers, int taking_part, float lowest_accepted, float FU, std::int32_t lower_order,
         std::int32_t upper_order, std::int32_t M, std::vector<Product>* table, FrequencyDigitCounts* counts,
         ProgressSink& progress, std::size_t largest_table)
      : carriers_(taking(carriers.values(), taking_part)),
        taking_part_(taking_part),
        lowest_(lowest_accepted),
        FU_(FU),
        lower_(lower_order),
        upper_(upper_order),
        M_(M),
        table_(table),
        largest_(largest_table),
        counts_(counts),
        progress_(progress) {
    prepare_bounds();
    if (M_ <= kPairTableLimit) prepare_pairs();
    if (M_ <= kTripleTableLimit) prepare_triples();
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
    triple_reach_ = fo_reach_ + static_cast<double>(M_) * magnitudes_[kFE];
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
    pairs_.assign(std::move(pairs));
  }

  void prepare_triples() {
    const std::int32_t Me = limit_at(kFE, M_);
    const std::int32_t M1 = limit_at(kFO1, M_);
    const std::int32_t M2 = limit_at(kFO2, M_);
    std::vector<std::pair<double, Triple>> triples;
    triples.reserve(static_cast<std::size_t>(2 * Me + 1) * static_cast<std::size_t>(2 * M1 + 1) *
                    static_cast<std::size_t>(2 * M2 + 1));
    std::int32_t rank = 0;
    for (std::int32_t e = Me; e >= -Me; --e) {
      for (std::int32_t o1 = M1; o1 >= -M1; --o1) {
        for (std::int32_t o2 = M2; o2 >= -M2; --o2) {
          // Each product is exact in double; the sum of three rounds far
          // less than the widening of the window allows for.
          const double contribution = static_cast<double>(e) * carriers_[kFE] +
                                      static_cast<double>(o1) * carriers_[kFO1] +
                                      static_cast<double>(o2) * carriers_[kFO2];
          const auto order = static_cast<std::uint8_t>(std::abs(e) + std::abs(o1) + std::abs(o2));
          triples.push_back({contribution, Triple{rank++, static_cast<std::int8_t>(e), static_cast<std::int8_t>(o1),
                                                  static_cast<std::int8_t>(o2), order}});
        }
      }
    }
    triples_.assign(std::move(triples));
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
      } else if constexpr (K == kFE - 1) {
        if (triples_.empty()) level<K + 1>(order, sum);
        else fe_triples(order, sum);
      } else {
        level<K + 1>(order, sum);
      }
    }
  }

  // The frequency differs from the exact sum before + o1 * FO1 + o2 * FO2 by
  // four roundings (two products, two sums), none larger than 2^-24 of the
  // largest magnitude on the way; with the FE term, by six.
  double fo_widening(double before) const {
    return kRoundingMargin * (std::fabs(before) + fo_reach_) + margin_;
  }
  double triple_widening(double before) const {
    return kRoundingMargin * (std::fabs(before) + triple_reach_) + margin_;
  }

  // The FE, FO1, FO2 triples for one running sum of FA .. FD, from the table
  // of triples sorted by contribution: only the few whose exact total can
  // land in the window are tried, in discovery order. A sum that more
  // triples can reach goes through the FE loop instead.
  void fe_triples(std::int64_t order_before, float sum_before) {
    const double before = sum_before;
    const double widen = triple_widening(before);
    const double low = lowest_ - widen - before;
    const double high = FU_ + widen - before;
    const std::int64_t budget = upper_ - order_before;
    const std::int64_t least = lower_ - order_before;

    Triple candidates[kMaxTripleCandidates];
    std::size_t count = 0;
    const std::size_t first = triples_.first_from(low);
    for (std::size_t i = first; i < triples_.size() && triples_.contribution(i) <= high; ++i) {
      if (i - first == kMaxTripleCandidates) {
        level<kFE>(order_before, sum_before);
        return;
      }
      const Triple& t = triples_[i];
      if (t.order > budget || t.order < least) continue;
      insert_by_rank(candidates, count, t);
    }
    const float FE = carriers_[kFE];
    const float FO1 = carriers_[kFO1];
    const float FO2 = carriers_[kFO2];
    for (std::size_t i = 0; i < count; ++i) {
      const Triple& t = candidates[i];
      const float sum_e = sum_before + static_cast<float>(t.e) * FE;
      const float sum_o1 = sum_e + static_cast<float>(t.o1) * FO1;
      const float F = sum_o1 + static_cast<float>(t.o2) * FO2;
      if (F >= lowest_ && F <= FU_) accept(order_before + t.order, F, t.e, t.o1, t.o2);
    }
  }

  // The FO1, FO2 pairs for one running sum of FA .. FE, from the table of
  // pairs sorted by contribution: only the few whose exact total can land in
  // the window are tried, in discovery order.
  void fo_pairs(std::int64_t order_before, float sum_before) {
    const double before = sum_before;
    const double widen = fo_widening(before);
    const double low = lowest_ - widen - before;
    const double high = FU_ + widen - before;
    const std::size_t first = pairs_.first_from(low);
    std::size_t last = first;
    while (last < pairs_.size() && pairs_.contribution(last) <= high) {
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
      insert_by_rank(candidates, count, p);
    }
    const float FO1 = carriers_[kFO1];
    const float FO2 = carriers_[kFO2];
    for (std::size_t i = 0; i < count; ++i) {
      const Pair& p = candidates[i];
      const float sum_o1 = sum_before + static_cast<float>(p.o1) * FO1;
      const float F = sum_o1 + static_cast<float>(p.o2) * FO2;
      if (F >= lowest_ && F <= FU_)
        accept(order_before + std::abs(p.o1) + std::abs(p.o2), F, coefficients_[kFE], p.o1, p.o2);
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
      const std::int32_t limit_o2 = limit_at(kFO2, upper_ - order_o1);
      const auto [first, last] = coefficient_range(kFO2, limit_o2, sum_o1, lowest_ - widen, FU_ + widen);
      for (std::int32_t o2 = last; o2 >= first; --o2) {
        const std::int64_t order = order_o1 + std::abs(o2);
        if (order < lower_) continue;
        const float F = sum_o1 + static_cast<float>(o2) * FO2;
        if (F >= lowest_ && F <= FU_) accept(order, F, coefficients_[kFE], o1, o2);
      }
    }
  }

  // The three innermost coefficients come as values and the product is
  // written in its place field by field: coefficients stored one by one and
  // read back at once as a whole record would wait for the stores to retire.
  void accept(std::int64_t order, float frequency, std::int32_t e, std::int32_t o1, std::int32_t o2) {
    if (table_ != nullptr && table_->size() == table_->capacity()) grow(*table_, largest_);
    Product told;
    Product& product = table_ != nullptr ? table_->emplace_back() : told;
    product.frequency = frequency;
    for (int k = 0; k < kFE; ++k) product.coefficients[k] = coefficients_[k];
    product.coefficients[kFE] = e;
    product.coefficients[kFO1] = o1;
    product.coefficients[kFO2] = o2;
    if (counts_ != nullptr) counts_->add(frequency);
    progress_.product_found(static_cast<std::int32_t>(order), product);
  }

  // Four times the room at each step: on the way to its size the table then
  // copies a third of its products instead of all of them, and leaves fewer
  // abandoned pages behind, each of which cost a page fault when first
  // written. The room beyond the products is never touched, so it takes no
  // memory; where the address space is too small for it, twice the room is
  // asked for instead, so that the table gets as far as by doubling.
  static void grow(std::vector<Product>& table, std::size_t largest) {
    if (table.size() >= largest) throw std::bad_alloc();
    const auto room = [&](std::size_t factor) {
      return std::min(largest, std::clamp<std::size_t>(table.capacity() * factor, kFirstTableRoom, table.max_size()));
    };
    try {
      table.reserve(room(4));
    } catch (const std::bad_alloc&) {
      table.reserve(room(2));
    }
  }

  const std::array<float, kCarrierCount> carriers_;
  const int taking_part_;
  const float lowest_;
  const float FU_;
  const std::int64_t lower_;
  const std::int64_t upper_;
  const std::int32_t M_;
  std::vector<Product>* table_;  ///< nullptr: the products are only told
  std::size_t largest_;            ///< the most products the table may hold
  FrequencyDigitCounts* counts_;          ///< nullptr: the frequencies are not counted
  ProgressSink& progress_;
  Coefficients coefficients_{};

  std::array<double, kCarrierCount> magnitudes_{};
  std::array<double, kCarrierCount> inverse_carriers_{};
  std::array<std::vector<double>, kCarrierCount + 1> sorted_magnitudes_;
  std::array<std::vector<double>, kCarrierCount + 1> reach_table_;
  double margin_ = 0;
  double slack_bound_ = 0;
  double fo_reach_ = 0;
  double triple_reach_ = 0;
  CombinationTable<Pair> pairs_;
  CombinationTable<Triple> triples_;
};

/// The search proper, storing the products in `table` and counting their
/// digits in `counts` unless they are nullptr.
void search_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                     std::int32_t upper_order, std::vector<Product>* table, FrequencyDigitCounts* counts,
                     ProgressSink& progress, int taking_part, std::size_t largest_table) {
  taking_part = std::clamp(taking_part, 0, kCarrierCount);
  const std::int32_t M = coefficient_limit(upper_order);
  // A loop of length 2M + 1 below 1 runs no times.
  if (M < 0) return;
  if (upper_order < lower_order || static_cast<std::int64_t>(kCarrierCount) * M < lower_order) return;
  // F > 0 and FL <= F <= FU, as one closed range of 32-bit values.
  const float lowest = FL > 0 ? FL : std::numeric_limits<float>::denorm_min();
  if (!(lowest <= FU)) return;
  // An infinite or NaN carrier makes every frequency infinite or NaN (its
  // term is, even with a coefficient of 0), which no window up to a finite
  // FU holds.
  const std::array<float, kCarrierCount> values = carriers.values();
  if (!std::all_of(values.begin(), values.begin() + taking_part, [](float f) { return std::isfinite(f); })) return;

  Search(carriers, taking_part, lowest, FU, lower_order, upper_order, M, table, counts, progress, largest_table).run();
}

}  // namespace

void tell_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, ProgressSink& progress, int taking_part) {
  search_products(carriers, FL, FU, lower_order, upper_order, nullptr, nullptr, progress, taking_part, SIZE_MAX);
}

void find_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, std::vector<Product>& table, ProgressSink& progress,
                   int taking_part, std::size_t largest_table) {
  table.clear();
  // Every frequency found is above 0, and every coefficient of M up to 127
  // fits in a byte: the search can count the digits for the radix sort.
  const bool counting = coefficient_limit(upper_order) <= 127;
  FrequencyDigitCounts counts;
  search_products(carriers, FL, FU, lower_order, upper_order, &table, counting ? &counts : nullptr, progress,
                  taking_part, largest_table);
  if (!counting) return sort_by_frequency(table);
  sort_counted_by_frequency(table, counts);
}

}  // namespace carmix
