// Powers read with their unit (W and mW through 10 log10 of milliwatts);
// the law summed term by term.
#include "programs/carmix/product_level.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace carmix {

// The text is split at the first character that cannot belong to a plain decimal number, so "1e3
// W" leaves the unit "e3 W" and gives nothing. "10 W" gives 10 log10(10) + 30 = 40 dBm.
std::optional<double> power_dBm(std::string_view text) {
  std::string number(text);
  std::size_t at = 0;
  while (at < number.size() && (std::isdigit(static_cast<unsigned char>(number[at])) || number[at] == '.' ||
                                number[at] == ',' || number[at] == '-' || number[at] == '+'))
    ++at;
  std::string unit = number.substr(at);
  number.resize(at);
  while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  for (char& ch : number)
    if (ch == ',') ch = '.';
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // An empty number would pass the end test, as strtod stops where it began; "1.2.3" stops early
  // and is refused.
  if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
  if (unit == "dBm") return value;
  if (unit == "dBW") return value + 30;
  // Zero or less has no logarithm, while a figure in dBm or dBW may be negative.
  if ((unit == "W" || unit == "mW") && value > 0) return 10 * std::log10(value) + (unit == "W" ? 30 : 0);
  return std::nullopt;
}

Isolations::Isolations(const std::vector<Isolation>& pairs, const std::vector<Transmitter>& tx) {
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < tx.size(); ++i)
      if (tx[i].name == name) return i;
    throw std::invalid_argument("the isolations name " + name + ", which is not in the --tx file");
  };
  for (const Isolation& p : pairs) {
    const std::size_t a = index(p.a), b = index(p.b);
    // Smaller index first, so A to B and B to A share one entry; if a pair is given twice, the
    // later figure stands.
    pairs_[{std::min(a, b), std::max(a, b)}] = p.dB;
  }
}

double Isolations::between(std::size_t i, std::size_t j, const std::vector<Transmitter>& tx) const {
  if (every_) return *every_;
  const auto it = pairs_.find({std::min(i, j), std::max(i, j)});
  if (it == pairs_.end())
    throw std::invalid_argument("no isolation between " + tx[i].name + " and " + tx[j].name + " in the --coupling file");
  return it->second;
}

// For 2A - B with both at 40 dBm, 30 dB of isolation and an IP3 of 50 dBm: 2·40 + 10 = 90, less (3
// - 1)·50, gives -10 dBm. The product must have at least one term.
double product_level(const SiteProduct& product, const std::vector<double>& power, const Isolations& isolations,
                     double ip3_dBm, const std::vector<Transmitter>& tx) {
  const std::size_t element = product.terms.front().second;
  double level = 0;
  int order = 0;
  for (const auto& [c, x] : product.terms) {
    // The element's own signal skips between(), which throws when a pair is not in its map.
    const double at_element = x == element ? power[x] : power[x] - isolations.between(element, x, tx);
    level += std::abs(c) * at_element;
    order += std::abs(c);
  }
  return level - (order - 1) * ip3_dBm;
}

}  // namespace carmix
