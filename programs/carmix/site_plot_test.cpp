// The site's picture for a site worked by hand: two carriers at 450.0 and
// 450.5 MHz give 2A-B at 449.5 and 451.0 MHz, each on a receiver there;
// their fifth-order products (449.0, 451.5 MHz) land on none.
#include "programs/carmix/site_plot.hpp"

#include <gtest/gtest.h>

namespace carmix {
namespace {

constexpr std::int64_t kMHz = 1'000'000'000;  // millihertz

TEST(SitePlot, PassbandsAndTheProductsOnThemByOrder) {
  const std::vector<Transmitter> tx = {{"TX1", 450 * kMHz, 0, ""}, {"TX2", 450 * kMHz + kMHz / 2, 0, ""}};
  const std::vector<Receiver> rx = {{"RX1", 449 * kMHz + kMHz / 2, kMHz / 5}, {"RX2", 451 * kMHz, kMHz / 5}};
  double last_share = 0;
  const cli::PlotFigure figure = site_figure(tx, rx, {3, 5}, 2, [&](double share) { last_share = share; });
  ASSERT_EQ(figure.panels.size(), 1u);
  const cli::PlotPanel& band = figure.panels[0];
  ASSERT_EQ(band.spans.size(), 2u);
  EXPECT_DOUBLE_EQ(band.spans[0].from, 449.4);
  EXPECT_DOUBLE_EQ(band.spans[0].to, 449.6);
  EXPECT_EQ(band.spans[1].label, "RX2");
  EXPECT_DOUBLE_EQ(band.spans[1].from, 450.9);
  EXPECT_EQ(band.stem_groups, (std::vector<std::string>{"order 3", "order 5", "transmitters"}));
  // Two third-order products, then the two transmitters.
  ASSERT_EQ(band.stems.size(), 4u);
  EXPECT_DOUBLE_EQ(band.stems[0].x, 449.5);
  EXPECT_EQ(band.stems[0].height, 1);
  EXPECT_EQ(band.stems[0].group, 0);
  EXPECT_DOUBLE_EQ(band.stems[1].x, 451.0);
  EXPECT_EQ(band.stems[1].group, 0);
  EXPECT_DOUBLE_EQ(band.stems[2].x, 450.0);
  EXPECT_EQ(band.stems[2].group, 2);
  EXPECT_DOUBLE_EQ(band.stems[3].x, 450.5);
  EXPECT_LE(last_share, 1.0);
}

}  // namespace
}  // namespace carmix
