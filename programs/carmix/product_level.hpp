// The level of an intermodulation product by the n-th-order intercept
// law: a product of order n = |c1| + |c2| + ... formed in one non-linear
// element from signals of powers P1, P2, ... (dBm) comes out at
// P = |c1| P1 + |c2| P2 + ... - (n - 1) IPn, the straight lines of slope n
// and 1 meeting at the intercept; IPn is taken as the element's IP3 at every
// order. The element is the output stage of the product's first
// transmitter (the largest coefficient): its own power, and each other's
// power less the isolation between the two.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "programs/carmix/site_analysis.hpp"
#include "programs/carmix/site_files.hpp"

namespace carmix {

/// "10 W", "500mW", "37 dBm", "10 dBW" in dBm; nothing for a text without
/// one of those units or a power not above 0 W.
std::optional<double> power_dBm(std::string_view text);

/// Isolations between transmitters: one for every pair, or each pair's own.
class Isolations {
 public:
  explicit Isolations(double every_pair_dB) : every_(every_pair_dB) {}
  /// Each pair's own, by the transmitters' indices; a pair left out has none
  /// (asked for, it is an error naming both).
  Isolations(const std::vector<Isolation>& pairs, const std::vector<Transmitter>& tx);
  /// The isolation between transmitters i and j (i != j).
  double between(std::size_t i, std::size_t j, const std::vector<Transmitter>& tx) const;

 private:
  std::optional<double> every_;
  std::map<std::pair<std::size_t, std::size_t>, double> pairs_;
};

/// The product's level in dBm at the output of its first transmitter's
/// stage, with the transmitters' powers in dBm.
double product_level(const SiteProduct& product, const std::vector<double>& power, const Isolations& isolations,
                     double ip3_dBm, const std::vector<Transmitter>& tx);

}  // namespace carmix
