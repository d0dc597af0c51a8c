// The intermodulation product search: every integer combination of the seven
// carriers with coefficients from +M down to -M whose order lies in the order
// window and whose 32-bit frequency is positive and inside the frequency
// window, sorted by frequency with equal frequencies kept in discovery order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace carmix {

inline constexpr int kCarrierCount = 7;

/// The carriers in their fixed order, which is also the order of every
/// coefficient list.
struct Carriers {
  float FA = 0;
  float FB = 0;
  float FC = 0;
  float FD = 0;
  float FE = 0;
  float FO1 = 0;
  float FO2 = 0;

  std::array<float, kCarrierCount> values() const { return {FA, FB, FC, FD, FE, FO1, FO2}; }
};

/// The multipliers of FA, FB, FC, FD, FE, FO1 and FO2, in that order.
using Coefficients = std::array<std::int32_t, kCarrierCount>;

struct Product {
  float frequency = 0;
  Coefficients coefficients{};
};

/// The sum of the absolute coefficients.
std::int64_t product_order(const Coefficients& coefficients);

/// Told of every product the moment it is accepted, in discovery order.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void product_found(std::int32_t order, const Product& product) = 0;
  /// Called now and then while the search runs, also while it finds
  /// nothing (once per FD-loop pass). It may end the search by throwing;
  /// the table then holds the products found so far, unsorted.
  virtual void checkpoint() {}
};

/// Refills `table` with the accepted products sorted by ascending frequency.
/// Only the first `taking_part` carriers (1 to 7) take part: the others keep
/// a coefficient of 0 in every product, whatever their value. An infinite
/// or NaN carrier that takes part gives no product.
/// The table keeps its capacity between searches, so a repeated search of
/// the same size allocates nothing. A table that outgrows the memory ends
/// the search with std::bad_alloc, the products found so far still held;
/// so does a table that reaches `largest_table` products.
void find_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, std::vector<Product>& table, ProgressSink& progress,
                   int taking_part = kCarrierCount, std::size_t largest_table = SIZE_MAX);

/// The bytes a product takes in the table and while it is sorted.
inline constexpr std::size_t kBytesPerTabledProduct = sizeof(Product) + 12;

/// The same search without a table: each product is only told to
/// `progress`, in discovery order, so that counting any number of products
/// takes no memory.
void tell_products(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                   std::int32_t upper_order, ProgressSink& progress, int taking_part = kCarrierCount);

/// The coefficient limit M for an upper order: upper order / 7 + 2.
std::int32_t coefficient_limit(std::int32_t upper_order);

}  // namespace carmix
