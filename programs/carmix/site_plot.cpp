// Products are counted per frequency and order as they are listed, so a
// site of many products draws as few stems as it has distinct frequencies.
#include "programs/carmix/site_plot.hpp"

#include <map>
#include <string>
#include <utility>

namespace carmix {

namespace {

// Only for drawing: counting and grouping stay in whole millihertz, where equal frequencies
// compare exactly.
double megahertz(std::int64_t millihertz) { return static_cast<double>(millihertz) / 1e9; }

}  // namespace

cli::PlotFigure site_figure(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                            const std::vector<int>& orders, int max_transmitters, const SiteCheckpoint& checkpoint) {
  // Two parallel lists: a product's type indexes both, and group_of_type gives the position of its
  // order in `orders`, which is also its stem group.
  std::vector<ProductType> types;
  std::vector<int> group_of_type;
  for (std::size_t o = 0; o < orders.size(); ++o) {
    for (ProductType& t : product_types(orders[o], max_transmitters)) {
      types.push_back(std::move(t));
      group_of_type.push_back(static_cast<int>(o));
    }
  }
  cli::PlotPanel panel;
  panel.x_label = "F (MHz)";
  panel.y_label = "products at the frequency";
  // Being ordered, the map yields the stems by ascending frequency, then by group.
  std::map<std::pair<std::int64_t, int>, int> stems;  // (frequency, group) -> products
  for (std::size_t r = 0; r < rx.size(); ++r) {
    const Receiver& receiver = rx[r];
    // The edges are frequency ± bandwidth / 2. Doubling first keeps the sum whole even for an odd
    // bandwidth: 449.5 MHz with 0.2 MHz gives (899 - 0.2) / 2 = 449.4.
    panel.spans.push_back({megahertz(2 * receiver.frequency - receiver.bandwidth) / 2,
                           megahertz(2 * receiver.frequency + receiver.bandwidth) / 2, receiver.name});
    // Turns the share of one receiver into that of the whole site: halfway through the second of
    // four, (1 + 0.5) / 4 = 0.375. Without receivers the loop never runs, so nothing is divided by
    // zero.
    const std::vector<SiteProduct> products = list_receiver(tx, receiver, types, [&](double share) {
      checkpoint((static_cast<double>(r) + share) / static_cast<double>(rx.size()));
    });
    for (const SiteProduct& p : products) ++stems[{p.frequency, group_of_type[p.type]}];
  }
  for (const auto& [where, count] : stems) panel.stems.push_back({megahertz(where.first), static_cast<double>(count), where.second});
  // The group after the last order: with orders 3 and 5 as groups 0 and 1, the transmitters are
  // group 2.
  const int transmitters = static_cast<int>(orders.size());
  for (const Transmitter& t : tx) panel.stems.push_back({megahertz(t.frequency), 1, transmitters});
  // Labels must follow the order of `orders`, with the transmitters last, because stems refer to
  // them by position.
  for (int order : orders) panel.stem_groups.push_back("order " + std::to_string(order));
  panel.stem_groups.push_back("transmitters");
  cli::PlotFigure figure;
  figure.title = "carmix site: receivers' passbands and the products on them";
  figure.panels = {panel};
  return figure;
}

}  // namespace carmix
