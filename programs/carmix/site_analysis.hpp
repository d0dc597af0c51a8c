// The intermodulation of a whole site: for each receiver, the products of
// distinct transmitters of the orders asked for whose band (the product's
// frequency, widened by the bandwidths of the transmitters in it, each as
// many times as its coefficient's size) overlaps the receiver's band, both
// edges included; counted by order and by type (2A−B, A+B−C, 3A−2B, ...),
// and each transmitter by how many such hits it takes part in. Exact: every
// frequency and bandwidth is a whole number of millihertz.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "programs/carmix/site_files.hpp"

namespace carmix {

/// A product type: the coefficients of its transmitters from the largest
/// down ({2, -1} is 2A−B, {1, 1, -1} A+B−C).
struct ProductType {
  std::vector<int> coefficients;
  int order = 0;
  std::string name;  ///< "2A−B"
};

/// Every type of the order with 1 to `max_transmitters` transmitters that
/// can give a positive frequency, in a fixed order (fewer transmitters
/// first, then the coefficients from the largest down).
std::vector<ProductType> product_types(int order, int max_transmitters);

struct SiteCounts {
  std::vector<ProductType> types;  ///< over all the orders asked for
  /// hits[r][t]: the hits of type t on receiver r.
  std::vector<std::vector<std::int64_t>> hits;
  /// culprit[x]: the hits transmitter x takes part in.
  std::vector<std::int64_t> culprit;
};

/// Called now and then with the share of the work done; may throw to stop.
using SiteCheckpoint = std::function<void(double)>;

/// How a count goes: through a histogram of raster channels for the types
/// where that is exact and quicker (fastest), always by sorted ranges, or
/// through the histogram wherever it is exact (histogram). All give the
/// same counts; the choice is there to compare them.
enum class SiteCountMethod { fastest, ranges, histogram };

/// The count's steps in a second on a machine of today (bench/carmix_site_bench).
inline constexpr double kSiteStepsPerSecond = 1.2e9;

/// About how many elementary steps the count takes.
double site_count_steps(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                        const std::vector<int>& orders, int max_transmitters,
                        SiteCountMethod method = SiteCountMethod::fastest);


/// The count by sorted ranges goes block by block, each with at most so
/// many queries (tuples of all but the last transmitter) and about as
/// many points (the last transmitter with a receiver); the memory is that
/// of one block.
struct SiteBlocks {
  std::size_t queries = std::size_t{1} << 18;
  std::size_t points = std::size_t{1} << 18;
  /// The tuples that repeat the last transmitter are checked against each
  /// receiver within their reach where about this many lie there, and
  /// counted as a dominance where more.
  double direct_receivers = 8;
};

SiteCounts count_site(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                      const std::vector<int>& orders, int max_transmitters, const SiteCheckpoint& checkpoint,
                      SiteCountMethod method = SiteCountMethod::fastest, const SiteBlocks& blocks = {});

/// About how many bytes the count takes at its peak, the way it would go.
double site_count_bytes(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                        const std::vector<int>& orders, int max_transmitters,
                        SiteCountMethod method = SiteCountMethod::fastest, const SiteBlocks& blocks = {});

/// One product on one receiver.
struct SiteProduct {
  std::int64_t frequency = 0;  ///< millihertz
  std::int64_t width = 0;      ///< millihertz, the product's band
  std::size_t type = 0;        ///< into the types given
  /// (coefficient, transmitter index), the coefficients from the largest down.
  std::vector<std::pair<int, std::size_t>> terms;
};

/// The products on receiver `r`, ascending in frequency (then by type and
/// transmitters).
std::vector<SiteProduct> list_receiver(const std::vector<Transmitter>& tx, const Receiver& rx,
                                       const std::vector<ProductType>& types, const SiteCheckpoint& checkpoint);

/// "2·TX3 − TX7".
std::string product_formula(const SiteProduct& product, const std::vector<Transmitter>& tx);

}  // namespace carmix
