// Below a few thousand rows a comparison sort is as quick as setting up a
// radix sort's counts; above, the radix sort passes the products between the
// table and a packed scratch table, one pass per digit in which they differ.
#include "programs/carmix/frequency_sort.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace carmix {

namespace {

constexpr int kDigitCount = FrequencyDigitCounts::kDigitCount;
constexpr std::uint32_t kDigitValues = FrequencyDigitCounts::kDigitValues;
using DigitCounts = FrequencyDigitCounts;

std::uint32_t digit(float frequency, int d) { return FrequencyDigitCounts::digit(frequency, d); }

// Tables smaller than this are sorted by comparison, which is as quick there
// as setting up the counts of a radix sort.
constexpr std::size_t kSmallTable = 2048;
/// A product in the radix sort's scratch table, 12 bytes instead of 32:
///
///   frequency   coefficients, one byte each (-128 to 127), and a spare byte
///   [ 4 bytes ] [ FA FB FC FD FE FO1 FO2 0 ]
struct PackedProduct {
  float frequency;
  std::array<std::uint8_t, 8> coefficients;
};
static_assert(sizeof(PackedProduct) == 12);

// Both directions build the record in registers and write it in a few wide
// stores, with no array that the compiler might keep in memory: the passes
// write to places all over the tables, and many small stores to each place,
// or a record put together in memory and read back at once, would hold up
// the stores behind them.
struct Pack {
  void operator()(PackedProduct& q, const Product& p) const {
    const Coefficients& c = p.coefficients;
    const std::uint64_t bytes = byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16 | byte(c[3]) << 24 |
                                byte(c[4]) << 32 | byte(c[5]) << 40 | byte(c[6]) << 48;
    q.frequency = p.frequency;
    std::memcpy(q.coefficients.data(), &bytes, sizeof bytes);
  }
  static std::uint64_t byte(std::int32_t c) { return static_cast<std::uint8_t>(c); }
};

struct Unpack {
  void operator()(Product& p, const PackedProduct& q) const {
    static_assert(sizeof(Product) == 32 && offsetof(Product, coefficients) == 4);
    std::uint64_t bytes;
    std::memcpy(&bytes, q.coefficients.data(), sizeof bytes);
    const std::uint64_t frequency = number_text::bits_of(q.frequency);
    auto* const place = reinterpret_cast<unsigned char*>(&p);
    store(place, frequency | coefficient(bytes, 0) << 32);
    store(place + 8, coefficient(bytes, 1) | coefficient(bytes, 2) << 32);
    store(place + 16, coefficient(bytes, 3) | coefficient(bytes, 4) << 32);
    store(place + 24, coefficient(bytes, 5) | coefficient(bytes, 6) << 32);
  }
  // Byte k of the packed coefficients, widened with its sign to 32 bits.
  static std::uint64_t coefficient(std::uint64_t bytes, int k) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(bytes >> (8 * k))));
  }
  static void store(unsigned char* place, std::uint64_t word) { std::memcpy(place, &word, sizeof word); }
};

/// Writes each of `from` at the next place of its digit `d` in `to`, in
/// order, so that equal digits keep their order.
template <class From, class To, class Convert>
void scatter(const From* from, std::size_t n, To* to, int d, std::uint32_t* places, Convert convert) {
  for (std::size_t i = 0; i < n; ++i) convert(to[places[digit(from[i].frequency, d)]++], from[i]);
}

/// A stable least-significant-digit radix sort on the frequency's bits,
/// passing the products between the table and a packed scratch table, one
/// pass for each digit in which the frequencies differ. The bits as unsigned
/// integers run in the order of the values, and equal values have equal
/// bits, when every frequency is above 0; every coefficient must fit in a
/// byte, and `counts` must hold the table's frequencies. False, the table
/// untouched, when the scratch table finds no memory.
bool radix_sort_counted(std::vector<Product>& table, DigitCounts& counted) {
  const std::size_t n = table.size();
  // A digit that is the same in every frequency leaves the order as it is.
  int passes[kDigitCount];
  int pass_count = 0;
  for (int d = 0; d < kDigitCount; ++d) {
    std::uint32_t* const counts = counted.of_digit(d);
    if (std::count(counts, counts + kDigitValues, static_cast<std::uint32_t>(n)) == 1) continue;
    passes[pass_count++] = d;
    std::uint32_t place = 0;
    for (std::uint32_t v = 0; v < kDigitValues; ++v) place += std::exchange(counts[v], place);
  }
  if (pass_count == 0) return true;

  const std::unique_ptr<PackedProduct[]> scratch(new (std::nothrow) PackedProduct[n]);
  if (scratch == nullptr) return false;
  Product* const products = table.data();
  // Passes go from the table to the scratch table and back in turn; after
  // an odd number the sorted products are copied back in order.
  for (int i = 0; i < pass_count; ++i) {
    std::uint32_t* const digit_places = counted.of_digit(passes[i]);
    if (i % 2 == 0) scatter(products, n, scratch.get(), passes[i], digit_places, Pack{});
    else scatter(scratch.get(), n, products, passes[i], digit_places, Unpack{});
  }
  if (pass_count % 2 == 1) {
    for (std::size_t i = 0; i < n; ++i) Unpack{}(products[i], scratch[i]);
  }
  return true;
}

/// The radix sort for any table, after a look at every frequency and
/// coefficient. False, the table untouched, when a frequency is not above 0,
/// a coefficient does not fit in a byte, or there is no memory for it.
bool radix_sort_by_frequency(std::vector<Product>& table) {
  DigitCounts counts;
  bool sortable = true;
  for (const Product& p : table) {
    sortable &= p.frequency > 0;
    // Unsigned, so that the sum wraps instead of overflowing.
    for (std::int32_t c : p.coefficients) sortable &= static_cast<std::uint32_t>(c) + 128u < 256u;
    counts.add(p.frequency);
  }
  return sortable && radix_sort_counted(table, counts);
}

bool suits_radix_sort(std::size_t rows) {
  return rows >= kSmallTable && rows <= std::numeric_limits<std::uint32_t>::max();
}

void stable_sort_by_frequency(std::vector<Product>& table) {
  std::stable_sort(table.begin(), table.end(),
                   [](const Product& a, const Product& b) { return a.frequency < b.frequency; });
}

}  // namespace

void sort_by_frequency(std::vector<Product>& table) {
  if (suits_radix_sort(table.size()) && radix_sort_by_frequency(table)) return;
  stable_sort_by_frequency(table);
}

void sort_counted_by_frequency(std::vector<Product>& table, FrequencyDigitCounts& counts) {
  if (suits_radix_sort(table.size()) && radix_sort_counted(table, counts)) return;
  stable_sort_by_frequency(table);
}

}  // namespace carmix
