// The complete product search in exact arithmetic: every vector of integer
// coefficients whose order (the sum of their sizes) is at most the upper
// order, its frequency the exact 64-bit sum of millihertz, kept when it is
// above 0 and inside the window, both edges included. Nothing bounds a
// coefficient but the order itself, so 3·FA is a third-order product.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "programs/carmix/search.hpp"

namespace carmix {

/// Coefficients are held in 16 bits, which bounds the upper order.
inline constexpr std::int32_t kLargestExactOrder = 32767;

/// One product as the complete search keeps it: 24 bytes.
struct ExactProduct {
  std::int64_t frequency = 0;  ///< millihertz
  std::array<std::int16_t, kCarrierCount> coefficients{};
};

struct ExactQuery {
  std::array<std::int64_t, kCarrierCount> carriers{};  ///< millihertz
  /// Only the first so many carriers (1 to 7) take part; the others keep a
  /// coefficient of 0.
  int taking_part = kCarrierCount;
  std::int64_t FL = 0;  ///< millihertz
  std::int64_t FU = 0;
  std::int32_t upper_order = 1;
};

class ExactSink {
 public:
  virtual ~ExactSink() = default;
  /// Each product once, in no particular order.
  virtual void product_found(const ExactProduct& product, std::int32_t order) = 0;
  /// Called now and then (also while nothing is found) with the share of
  /// the search done, 0 to 1. It may end the search by throwing.
  virtual void checkpoint(double /*share_done*/) {}
};

/// Why the query cannot be searched exactly ("" when it can): an upper
/// order beyond kLargestExactOrder, or sums that could leave 64 bits.
std::string exact_search_refusal(const ExactQuery& query);

/// About how many elementary steps the search takes: an upper bound, as
/// the window prunes many of them.
double exact_search_steps(const ExactQuery& query);

/// The bytes of the search's own table of the innermost carriers.
double exact_search_table_bytes(const ExactQuery& query);

/// Runs the search; the query must have no refusal.
void search_exact(const ExactQuery& query, ExactSink& sink);

/// The search of one query over any number of windows within its own, the
/// table of the innermost carriers made once for all of them.
class ExactSearcher {
 public:
  explicit ExactSearcher(const ExactQuery& query);
  ~ExactSearcher();
  ExactSearcher(const ExactSearcher&) = delete;
  ExactSearcher& operator=(const ExactSearcher&) = delete;
  /// The products within FL .. FU, as search_exact finds them.
  void search(std::int64_t FL, std::int64_t FU, ExactSink& sink);

 private:
  struct Search;
  std::unique_ptr<Search> search_;
};

/// The order of the listing: ascending frequency, and for equal
/// frequencies the coefficients from the largest down, FA's first (the
/// order in which loops from +order down to -order, FA outermost, find them).
void sort_exact_products(std::vector<ExactProduct>& products);

std::int32_t exact_product_order(const ExactProduct& product);

}  // namespace carmix
