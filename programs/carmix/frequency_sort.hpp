// The product table sorted by ascending frequency, stably: equal frequencies
// keep their order (after a search, their discovery order). Large tables go
// through a radix sort on the frequency's bits, whose first step (counting
// each digit's values) the search can take as it finds the products.
#pragma once

#include <cstdint>
#include <vector>

#include "number_text/float_bits.hpp"
#include "programs/carmix/search.hpp"

namespace carmix {

/// How many frequencies have each value of each digit of their 32 bits.
class FrequencyDigitCounts {
 public:
  // Three digits of 11, 11 and 10 bits: few enough values per digit that
  // each pass writes to a few thousand places moving forward, which the
  // caches follow.
  static constexpr int kDigitCount = 3;
  static constexpr int kDigitBits = 11;
  static constexpr std::uint32_t kDigitValues = 1u << kDigitBits;

  static std::uint32_t digit(float frequency, int d) {
    return (number_text::bits_of(frequency) >> (d * kDigitBits)) & (kDigitValues - 1);
  }

  FrequencyDigitCounts() : counts_(static_cast<std::size_t>(kDigitCount) * kDigitValues, 0) {}
  void add(float frequency) {
    for (int d = 0; d < kDigitCount; ++d) ++counts_[d * kDigitValues + digit(frequency, d)];
  }
  std::uint32_t* of_digit(int d) { return &counts_[d * kDigitValues]; }

 private:
  std::vector<std::uint32_t> counts_;
};

/// Sorts `table` by ascending frequency, stably: equal frequencies keep their
/// order, exactly as an exchange sort that swaps only strictly smaller
/// neighbours would leave them.
void sort_by_frequency(std::vector<Product>& table);

/// The same for a table whose frequencies `counts` has counted, each of them
/// above 0 and each coefficient within -128 .. 127; `counts` is used up.
void sort_counted_by_frequency(std::vector<Product>& table, FrequencyDigitCounts& counts);

}  // namespace carmix
