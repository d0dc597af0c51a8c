// Meet in the middle: the last one to three carriers (as many as a table of
// about a million combinations allows) are tabled once, every combination
// with its order and exact contribution, sorted by contribution. The loops
// over the other carriers then look up, for each running sum, the tabled
// combinations that bring it into the window, and keep those within the
// order still left. A loop is left out where the carriers still to come
// cannot bring its sum into the window within the order left: exact bounds
// in integers, so nothing is pruned that could be a product.
#include "programs/carmix/exact_search.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace carmix {

namespace {

// The tabled combinations of the innermost carriers stay below this many
// (96 MB): three carriers are tabled up to an upper order of about 165, and
// each carrier tabled takes a loop level off every lookup.
constexpr double kLargestInnerTable = 6.0e6;
// Sums stay below this, far from the 64-bit edge, in every step.
constexpr std::int64_t kLargestSum = std::int64_t{1} << 62;
// Steps between two checkpoints.
constexpr std::uint32_t kStepsPerCheckpoint = 1u << 14;

/// How many integer vectors of `dimensions` components have a sum of sizes
/// of at most r, for r = 0 .. largest: as doubles, since at high orders
/// they pass 2^64.
std::vector<double> ball_sizes(int dimensions, std::int32_t largest) {
  std::vector<double> sizes(static_cast<std::size_t>(largest) + 1, 1.0);
  for (int d = 1; d <= dimensions; ++d) {
    // W_d(r) = W_{d-1}(r) + 2 * (W_{d-1}(0) + ... + W_{d-1}(r - 1)).
    std::vector<double> next(sizes.size());
    double running = 0;
    for (std::size_t r = 0; r < sizes.size(); ++r) {
      next[r] = sizes[r] + 2 * running;
      running += sizes[r];
    }
    sizes = std::move(next);
  }
  return sizes;
}

/// How many of the carriers taking part go into the table at this order.
int inner_count(int taking_part, std::int32_t upper_order) {
  int count = std::min(taking_part, 3);
  while (count > 1 && ball_sizes(count, upper_order).back() > kLargestInnerTable) --count;
  return count;
}

struct InnerCombination {
  std::int64_t contribution;
  std::int16_t order;
  std::array<std::int16_t, 3> coefficients;
};

class ExactSearch {
 public:
  explicit ExactSearch(const ExactQuery& query)
      : taking_part_(std::clamp(query.taking_part, 1, kCarrierCount)),
        lowest_(std::max<std::int64_t>(query.FL, 1)),
        highest_(query.FU),
        upper_(query.upper_order) {
    for (int k = 0; k < taking_part_; ++k) carriers_[k] = query.carriers[k];
    inner_ = inner_count(taking_part_, upper_);
    outer_ = taking_part_ - inner_;
    // reach_[j]: the largest carrier size from carrier j on.
    for (int j = taking_part_ - 1; j >= 0; --j) reach_[j] = std::max<std::int64_t>(reach_[j + 1], std::llabs(carriers_[j]));
    weights_ = ball_sizes(std::max(outer_ - 1, 0), upper_);
    weights_two_ = ball_sizes(std::max(outer_ - 2, 0), upper_);
    total_ = ball_sizes(outer_, upper_).back();
  }

  /// The products within FL .. FU (the table made at the first search).
  void run(std::int64_t FL, std::int64_t FU, ExactSink& sink) {
    sink_ = &sink;
    lowest_ = std::max<std::int64_t>(FL, 1);
    highest_ = FU;
    done_ = 0;
    steps_ = 0;
    if (upper_ >= 1 && lowest_ <= highest_) {
      if (inner_table_.empty()) table_inner();
      level(0, 0, upper_);
    }
    sink_->checkpoint(1.0);
  }

 private:
  void table_inner() {
    std::array<std::int16_t, 3> n{};
    tabulate(0, 0, upper_, n);
    std::sort(inner_table_.begin(), inner_table_.end(),
              [](const InnerCombination& a, const InnerCombination& b) { return a.contribution < b.contribution; });
    // An index of equal slices of the contributions: a lookup starts at
    // its slice's first combination instead of searching the table.
    low_ = inner_table_.front().contribution;
    const std::uint64_t span =
        static_cast<std::uint64_t>(inner_table_.back().contribution) - static_cast<std::uint64_t>(low_);
    const std::uint64_t slices = std::max<std::uint64_t>(1, inner_table_.size());
    slice_ = span / slices + 1;
    slice_start_.assign(static_cast<std::size_t>(slices) + 1, 0);
    std::size_t at = 0;
    for (std::size_t b = 0; b <= slices; ++b) {
      while (at < inner_table_.size() &&
             static_cast<std::uint64_t>(inner_table_[at].contribution) - static_cast<std::uint64_t>(low_) < b * slice_)
        ++at;
      slice_start_[b] = static_cast<std::uint32_t>(at);
    }
  }

  /// The first tabled combination whose contribution is at least `value`.
  std::vector<InnerCombination>::const_iterator first_at_least(std::int64_t value) const {
    if (value <= low_) return inner_table_.begin();
    if (value > inner_table_.back().contribution) return inner_table_.end();
    const std::uint64_t offset = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(low_);
    auto it = inner_table_.begin() + slice_start_[static_cast<std::size_t>(offset / slice_)];
    while (it->contribution < value) ++it;
    return it;
  }

  void tabulate(int i, std::int64_t sum, std::int32_t left, std::array<std::int16_t, 3>& n) {
    if (i == inner_) {
      inner_table_.push_back({sum, static_cast<std::int16_t>(upper_ - left), n});
      return;
    }
    const std::int64_t carrier = carriers_[outer_ + i];
    for (std::int32_t c = -left; c <= left; ++c) {
      n[i] = static_cast<std::int16_t>(c);
      tabulate(i + 1, sum + c * carrier, left - std::abs(c), n);
    }
    n[i] = 0;
  }

  void step() {
    if (++steps_ == kStepsPerCheckpoint) {
      steps_ = 0;
      sink_->checkpoint(total_ > 0 ? std::min(done_ / total_, 1.0) : 0.0);
    }
  }

  /// The share of the search a finished or skipped coefficient at loop j
  /// stands for, counted at the outermost two loops only.
  void count_done(int j, std::int32_t left, bool entered) {
    if (j == 0 && outer_ >= 2 && !entered) done_ += weights_[left];
    else if (j == 0 && outer_ == 1) done_ += 1;
    else if (j == 1) done_ += weights_two_[left];
  }

  void level(int j, std::int64_t sum, std::int32_t left) {
    if (j == outer_) {
      look_up(sum, left);
      return;
    }
    const std::int64_t carrier = carriers_[j];
    const std::int64_t reach = reach_[j + 1];
    for (std::int32_t c = left; c >= -left; --c) {
      step();
      const std::int32_t rest = left - std::abs(c);
      const std::int64_t running = sum + c * carrier;
      const std::int64_t span = rest * reach;
      const bool enter = running + span >= lowest_ && running - span <= highest_;
      if (enter) {
        coefficients_[j] = static_cast<std::int16_t>(c);
        level(j + 1, running, rest);
      }
      count_done(j, rest, enter);
    }
    coefficients_[j] = 0;
  }

  void look_up(std::int64_t sum, std::int32_t left) {
    step();
    const std::int64_t from = lowest_ - sum;
    const std::int64_t to = highest_ - sum;
    auto it = first_at_least(from);
    const std::int32_t outer_order = upper_ - left;
    for (; it != inner_table_.end() && it->contribution <= to; ++it) {
      if (it->order > left) continue;
      ExactProduct product;
      product.frequency = sum + it->contribution;
      for (int j = 0; j < outer_; ++j) product.coefficients[j] = coefficients_[j];
      for (int i = 0; i < inner_; ++i) product.coefficients[outer_ + i] = it->coefficients[i];
      sink_->product_found(product, outer_order + it->order);
    }
  }

  ExactSink* sink_ = nullptr;
  int taking_part_;
  std::int64_t lowest_;
  std::int64_t highest_;
  std::int32_t upper_;
  int inner_ = 1;
  int outer_ = 0;
  std::array<std::int64_t, kCarrierCount> carriers_{};
  std::array<std::int64_t, kCarrierCount + 1> reach_{};
  std::array<std::int16_t, kCarrierCount> coefficients_{};
  std::vector<InnerCombination> inner_table_;
  std::int64_t low_ = 0;
  std::uint64_t slice_ = 1;
  std::vector<std::uint32_t> slice_start_;
  std::vector<double> weights_;
  std::vector<double> weights_two_;
  double total_ = 0;
  double done_ = 0;
  std::uint32_t steps_ = 0;
};

}  // namespace

std::string exact_search_refusal(const ExactQuery& query) {
  if (query.upper_order > kLargestExactOrder)
    return "the upper order is at most " + std::to_string(kLargestExactOrder) +
           " (each coefficient of a product is held in 16 bits), not " + std::to_string(query.upper_order);
  const int taking_part = std::clamp(query.taking_part, 1, kCarrierCount);
  std::int64_t largest = 0;
  for (int k = 0; k < taking_part; ++k) largest = std::max<std::int64_t>(largest, std::llabs(query.carriers[k]));
  const std::int64_t order = std::max(query.upper_order, 1);
  const std::int64_t edge = std::max<std::int64_t>(std::llabs(query.FL), std::llabs(query.FU));
  if (largest > 0 && order > (kLargestSum - edge) / largest)
    return "the upper order times the largest carrier (" + std::to_string(order) + " x " +
           std::to_string(largest / 1'000'000'000) +
           " MHz) is beyond what exact 64-bit sums of millihertz hold (4.6e9 MHz with the window)";
  return "";
}

double exact_search_steps(const ExactQuery& query) {
  if (query.upper_order < 1) return 0;
  const int taking_part = std::clamp(query.taking_part, 1, kCarrierCount);
  const std::int32_t order = query.upper_order;
  const int inner = inner_count(taking_part, order);
  const int outer = taking_part - inner;
  const double inner_size = ball_sizes(inner, order).back();
  double reach = 0;
  for (int k = outer; k < taking_part; ++k) reach = std::max(reach, std::abs(static_cast<double>(query.carriers[k])));
  const double width = std::max(0.0, static_cast<double>(query.FU) - static_cast<double>(query.FL)) + 1;
  const double share = std::min(1.0, width / (2 * order * reach + 1));
  double loops = 0;
  for (int d = 1; d <= outer; ++d) loops += ball_sizes(d, order).back();
  const double lookups = ball_sizes(outer, order).back();
  return loops + lookups * (20 + inner_size * share) + inner_size * 20;
}

double exact_search_table_bytes(const ExactQuery& query) {
  const int taking_part = std::clamp(query.taking_part, 1, kCarrierCount);
  const std::int32_t order = std::max(query.upper_order, 1);
  // The table and its index of slices.
  return ball_sizes(inner_count(taking_part, order), order).back() * (sizeof(InnerCombination) + 4);
}

void search_exact(const ExactQuery& query, ExactSink& sink) { ExactSearch(query).run(query.FL, query.FU, sink); }

struct ExactSearcher::Search : ExactSearch {
  using ExactSearch::ExactSearch;
};

ExactSearcher::ExactSearcher(const ExactQuery& query) : search_(std::make_unique<Search>(query)) {}
ExactSearcher::~ExactSearcher() = default;

void ExactSearcher::search(std::int64_t FL, std::int64_t FU, ExactSink& sink) { search_->run(FL, FU, sink); }

void sort_exact_products(std::vector<ExactProduct>& products) {
  std::sort(products.begin(), products.end(), [](const ExactProduct& a, const ExactProduct& b) {
    if (a.frequency != b.frequency) return a.frequency < b.frequency;
    return a.coefficients > b.coefficients;
  });
}

std::int32_t exact_product_order(const ExactProduct& product) {
  std::int32_t order = 0;
  for (std::int16_t c : product.coefficients) order += std::abs(c);
  return order;
}

}  // namespace carmix
