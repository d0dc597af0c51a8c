// The level diagram of a chain worked by hand: gains summed stage by stage,
// Friis' noise figure, and each stage's own IIP3 less the gain before it.
#include "programs/twotone/level_diagram.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "cli/testing/program_run.hpp"

namespace twotone {
namespace {

std::vector<Stage> chain() {
  Stage filter{"filter", -1.5, 1.5, std::nullopt, std::nullopt, true};
  Stage lna{"LNA", 18, 1.2, 5.0, std::nullopt, false};
  Stage mixer{"mixer", -7, 10, 10.0, std::nullopt, false};
  return {filter, lna, mixer};
}

TEST(LevelDiagram, GainNoiseFigureAndIntercepts) {
  const cli::PlotFigure figure = level_diagram(chain());
  ASSERT_EQ(figure.panels.size(), 3u);
  const std::vector<std::string> names{"input", "filter", "LNA", "mixer"};
  for (const cli::PlotPanel& panel : figure.panels) EXPECT_EQ(panel.x_names, names);
  EXPECT_EQ(figure.panels[0].y_label, "G_total (dB)");
  const std::vector<double> gain{0, -1.5, 16.5, 9.5};
  EXPECT_EQ(figure.panels[0].series[0].y, gain);
  // Friis: F = 10^0.15 + (10^0.12 - 1) / 10^-0.15 after the LNA.
  const double F = std::pow(10, 0.15) + (std::pow(10, 0.12) - 1) / std::pow(10, -0.15);
  const std::vector<double>& nf = figure.panels[1].series[0].y;
  ASSERT_EQ(nf.size(), 4u);
  EXPECT_EQ(nf[0], 0);
  EXPECT_NEAR(nf[1], 1.5, 1e-12);
  EXPECT_NEAR(nf[2], 10 * std::log10(F), 1e-9);
  // The LNA's 5 dBm after 1.5 dB of loss is 6.5 dBm at the input; the
  // mixer's 10 dBm after 16.5 dB of gain is -6.5 dBm; the chain's sums
  // 1/IIP3 in power.
  const cli::PlotPanel& intercepts = figure.panels[2];
  ASSERT_EQ(intercepts.series.size(), 2u);
  const std::vector<double>& own = intercepts.series[1].y;
  EXPECT_TRUE(std::isnan(own[0]));
  EXPECT_TRUE(std::isnan(own[1]));
  EXPECT_NEAR(own[2], 6.5, 1e-12);
  EXPECT_NEAR(own[3], -6.5, 1e-12);
  const std::vector<double>& total = intercepts.series[0].y;
  EXPECT_NEAR(total[2], 6.5, 1e-9);
  EXPECT_NEAR(total[3], -10 * std::log10(std::pow(10, -0.65) + std::pow(10, 0.65)), 1e-9);
}

TEST(LevelDiagram, CascadePlotWritesTheDiagram) {
  const std::string path = ::testing::TempDir() + "level_diagram.svg";
  std::remove(path.c_str());
  const cli::testing::ProgramUnderTest twotone{PROGRAM_PATH};
  auto run = twotone({"cascade", "--stage", "filter,-1.5", "--stage", "LNA,18,1.2,5", "--plot", path, "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(path);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t panels = 0;
  for (std::size_t at = svg.find("<g class=\"panel\""); at != std::string::npos; at = svg.find("<g class=\"panel\"", at + 1))
    ++panels;
  EXPECT_EQ(panels, 3u);
  EXPECT_NE(svg.find(">LNA</text>"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace twotone
