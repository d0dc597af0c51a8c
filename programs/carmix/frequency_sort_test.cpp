// The frequency sort against the plain exchange sort: tables crowded on a
// few values, spread over the whole float range, around the size where the
// radix sort takes over, and outside what a search gives.
#include "programs/carmix/frequency_sort.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "number_text/float_bits.hpp"
#include "programs/carmix/reference_search.hpp"

namespace carmix {
namespace {

bool same(const Product& a, const Product& b) {
  return number_text::bits_of(a.frequency) == number_text::bits_of(b.frequency) &&
         a.coefficients == b.coefficients;
}

/// A table of `rows` products with the given frequencies, each row told
/// apart by its first three coefficients (-100 to 100), so that a row out
/// of its place shows.
std::vector<Product> tagged_table(std::size_t rows, const std::function<float(std::size_t)>& frequency) {
  std::vector<Product> table(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    table[i].frequency = frequency(i);
    table[i].coefficients = {static_cast<std::int32_t>(i % 201) - 100, static_cast<std::int32_t>(i / 201 % 201) - 100,
                             static_cast<std::int32_t>(i / 201 / 201) - 100, 1, -2, 3, -4};
  }
  return table;
}

void expect_sorted_as_reference(std::vector<Product> table) {
  std::vector<Product> expected = table;
  sort_by_frequency_reference(expected);
  sort_by_frequency(table);
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) ASSERT_TRUE(same(table[i], expected[i])) << "row " << i;
}

TEST(SortByFrequency, SortsAsTheExchangeSortKeepingEqualFrequenciesInTheirOrder) {
  std::mt19937 random(1990);
  auto pick = [&](std::uint32_t count) { return std::uniform_int_distribution<std::uint32_t>(0, count - 1)(random); };
  auto bits = [](std::uint32_t pattern) { return number_text::float_from_bits(pattern); };
  const std::uint32_t bits_450 = number_text::bits_of(450.0f);
  struct Case {
    const char* what;
    std::size_t rows;
    std::function<float(std::size_t)> frequency;
  } const kCases[] = {
      {"four values, hundreds of rows each", 3000, [&](std::size_t) { return std::array{1.0f, 2.5f, 449.0f, 451.0f}[pick(4)]; }},
      {"within 2048 steps of one float", 3000, [&](std::size_t) { return bits(bits_450 + pick(2048)); }},
      {"500 values between 449 and 451", 3000, [&](std::size_t) { return 449.0f + 0.004f * static_cast<float>(pick(500)); }},
      {"every positive float up to infinity, subnormals too", 3000,
       [&](std::size_t) { return bits(1 + pick(number_text::bits_of(std::numeric_limits<float>::infinity()))); }},
      {"a few values across the whole range", 3000,
       [&](std::size_t) { return std::array{1.0e-45f, 1.0e-38f, 1.0f, 3.4e38f, std::numeric_limits<float>::infinity()}[pick(5)]; }},
      {"descending", 2500, [&](std::size_t i) { return 5000.0f - static_cast<float>(i); }},
      {"all equal", 2500, [&](std::size_t) { return 7.0f; }},
      {"one row fewer than the radix sort takes", 2047, [&](std::size_t) { return bits(bits_450 + pick(100000)); }},
      {"as many rows as the radix sort takes", 2048, [&](std::size_t) { return bits(bits_450 + pick(100000)); }},
      {"a handful of rows", 5, [&](std::size_t i) { return std::array{3.0f, 1.0f, 3.0f, 2.0f, 1.0f}[i]; }},
      {"one row", 1, [&](std::size_t) { return 1.0f; }},
      {"no row", 0, [&](std::size_t) { return 1.0f; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    expect_sorted_as_reference(tagged_table(c.rows, c.frequency));
  }
}

TEST(SortByFrequency, TablesOutsideTheSearchsRangeAreSortedAsWell) {
  // Frequencies at or below 0 and coefficients beyond a byte never come out
  // of a search at the sizes a radix sort is for, but the sort takes any table.
  std::mt19937 random(77);
  auto spread = [&](std::size_t) { return std::uniform_real_distribution<float>(-10.0f, 10.0f)(random); };
  auto positive = [&](std::size_t) { return 1.0f + static_cast<float>(std::uniform_int_distribution<int>(0, 99)(random)); };
  struct Case {
    const char* what;
    std::function<float(std::size_t)> frequency;
    std::size_t changed_row;
    std::int32_t coefficient;  // for coefficient 0 of that row
    float frequency_there;
  } const kCases[] = {
      {"negative and positive", spread, 0, -100, 3.0f},
      {"one zero", positive, 1500, -100, 0.0f},
      {"one negative zero among zeros", [](std::size_t i) { return i % 2 == 0 ? 0.0f : 1.0f; }, 2001, 0, -0.0f},
      {"a coefficient of 128", positive, 700, 128, 50.0f},
      {"a coefficient of -129", positive, 2999, -129, 50.0f},
      {"coefficients of -128 and 127 still fit", positive, 5, -128, 50.0f},
      {"a coefficient of INT32_MAX", positive, 10, INT32_MAX, 50.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<Product> table = tagged_table(3000, c.frequency);
    table[c.changed_row].frequency = c.frequency_there;
    table[c.changed_row].coefficients[0] = c.coefficient;
    table[(c.changed_row + 1) % table.size()].coefficients[6] = 127;
    expect_sorted_as_reference(table);
  }
}

}  // namespace
}  // namespace carmix
