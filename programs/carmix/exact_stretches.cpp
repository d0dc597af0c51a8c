// The slices are equal in millihertz, so that a product's slice is one
// division; each remembers its first frequency, so that a slice crowded by
// a single frequency is known as soon as it passes the bound.
#include "programs/carmix/exact_stretches.hpp"

#include <algorithm>

namespace carmix {

namespace {

// Counts one search's products by slice without keeping them, so its memory depends on the number
// of slices and not on how many products are found.
class SliceCounter : public ExactSink {
 public:
  SliceCounter(std::int64_t from, std::int64_t to, std::size_t slices, std::uint64_t most,
               const std::function<void(std::uint64_t)>& counted)
      : from(from),
        width((static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from)) / slices + 1),
        counts(slices, 0),
        most_(most),
        first_(slices, 0),
        mixed_(slices, false),
        counted_(counted) {}
  void product_found(const ExactProduct& p, std::int32_t) override {
    // The width is rounded up so that a frequency inside the window gets an index below the slice
    // count: for 0 .. 9 in four slices it is 9 / 4 + 1 = 3, and frequency 9 falls in slice 3.
    const std::size_t i =
        static_cast<std::size_t>((static_cast<std::uint64_t>(p.frequency) - static_cast<std::uint64_t>(from)) / width);
    if (counts[i] == 0) first_[i] = p.frequency;
    else if (p.frequency != first_[i]) mixed_[i] = true;
    // A slice already mixed is let past the bound, since narrower slices may still separate its
    // frequencies.
    if (++counts[i] > most_ && !mixed_[i]) throw CrowdedFrequency{};
    ++total_;
  }
  void checkpoint(double) override {
    if (counted_) counted_(total_);
  }
  std::int64_t slice_low(std::size_t i) const { return from + static_cast<std::int64_t>(i * width); }

  const std::int64_t from;
  const std::uint64_t width;
  std::vector<std::uint64_t> counts;

 private:
  std::uint64_t most_;
  std::vector<std::int64_t> first_;
  std::vector<bool> mixed_;
  const std::function<void(std::uint64_t)>& counted_;
  std::uint64_t total_ = 0;
};

void cut(ExactSearcher& searcher, std::int64_t FL, std::int64_t FU, std::uint64_t most,
         const std::function<void(std::uint64_t)>& counted, std::size_t slices, std::vector<Stretch>& out) {
  SliceCounter counter(FL, FU, slices, most, counted);
  searcher.search(FL, FU, counter);
  Stretch open{FL, FL - 1, 0};
  for (std::size_t i = 0; i < slices; ++i) {
    const std::int64_t lo = counter.slice_low(i);
    if (lo > FU) break;
    const std::int64_t hi = std::min<std::int64_t>(FU, lo + static_cast<std::int64_t>(counter.width) - 1);
    const std::uint64_t n = counter.counts[i];
    // With a bound of 10, slices of 4, 5 and 3 products close a stretch at 9 and open the next
    // with 3.
    if (open.products + n > most && open.products > 0) {
      out.push_back(open);
      open = {lo, lo - 1, 0};
    }
    if (n > most && hi > lo) {
      // The open stretch has no products at this point, so the stretches added by the recursion
      // follow the earlier ones in order.
      cut(searcher, lo, hi, most, counted, slices, out);
      open = {hi + 1, hi, 0};
      continue;
    }
    open.FU = hi;
    open.products += n;
  }
  if (open.products > 0) out.push_back(open);
}

}  // namespace

std::vector<Stretch> cut_into_stretches(ExactSearcher& searcher, std::int64_t FL, std::int64_t FU, std::uint64_t most,
                                        const std::function<void(std::uint64_t)>& counted, std::size_t slices) {
  std::vector<Stretch> out;
  // With two slices or more each level's slices are narrower than the last, so the recursion ends;
  // a bound of 0 would make the first product throw.
  if (FL <= FU) cut(searcher, FL, FU, std::max<std::uint64_t>(most, 1), counted, std::max<std::size_t>(slices, 2), out);
  return out;
}

}  // namespace carmix
