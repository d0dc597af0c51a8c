// Cross-sections whose discrete field is exact (a uniform or piecewise
// uniform field between parallel conductors), so the energy capacitance must
// equal the hand calculation to rounding.
#include "programs/tracecalc/solver/laplace_solve.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tracecalc::solver {
namespace {

/// A plate at y = 1 over a ground plane at y = 0, across the whole width 3,
/// with layers of er between: per unit length C = 3/(Σ d_i/er_i).
CrossSection layered_capacitor(double split, double er_low, double er_high) {
  CrossSection s;
  s.x_far = 3.0;
  s.y_bottom = 0.0;
  s.y_top = 1.0;
  s.ground_bottom = true;
  s.conductors.push_back({{0.0, 3.0, 1.0, 1.0}, 1.0});
  s.dielectrics.push_back({{0.0, 3.0, 0.0, split}, er_low});
  s.dielectrics.push_back({{0.0, 3.0, split, 1.0}, er_high});
  return s;
}

TEST(LaplaceSolve, LayeredParallelPlatesAreSeriesCapacitors) {
  struct Case {
    double split, er_low, er_high;
  };
  const Case kCases[] = {{0.5, 1.0, 1.0}, {0.4, 4.4, 1.0}, {0.25, 10.2, 2.2}, {0.9, 1.0, 100.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.split);
    for (double density : {1.0, 4.0}) {
      const HalfCapacitance h = solve_half_capacitance(layered_capacitor(c.split, c.er_low, c.er_high), density);
      EXPECT_NEAR(h.air, 3.0, 1e-9);
      EXPECT_NEAR(h.dielectric, 3.0 / (c.split / c.er_low + (1.0 - c.split) / c.er_high), 1e-9);
      EXPECT_GT(h.unknowns, 0u);
      EXPECT_GT(h.nodes, h.unknowns);
    }
  }
}

TEST(LaplaceSolve, ElectricWallHoldsZeroPotential) {
  // A vertical plate at x = 2, height 1, facing the electric wall x = 0:
  // C = er·1/2, the side edges magnetic walls.
  CrossSection s;
  s.symmetry_plane = Wall::Electric;
  s.x_far = 2.0;
  s.y_bottom = 0.0;
  s.y_top = 1.0;
  s.conductors.push_back({{2.0, 2.0, 0.0, 1.0}, 1.0});
  s.dielectrics.push_back({{0.0, 2.0, 0.0, 1.0}, 3.0});
  const HalfCapacitance h = solve_half_capacitance(s, 2.0);
  EXPECT_NEAR(h.air, 0.5, 1e-9);
  EXPECT_NEAR(h.dielectric, 1.5, 1e-9);
}

TEST(LaplaceSolve, GridNodesCountWhatTheSolveMeshes) {
  const CrossSection s = layered_capacitor(0.4, 4.4, 1.0);
  EXPECT_EQ(grid_nodes(s, 3.0), solve_half_capacitance(s, 3.0).nodes);
  EXPECT_LT(grid_nodes(s, 1.0), grid_nodes(s, 3.0));
}

TEST(LaplaceSolve, NothingToSolveIsAnError) {
  CrossSection s;
  s.x_far = 1.0;
  s.y_top = 1.0;
  s.conductors.push_back({{0.0, 1.0, 0.0, 1.0}, 1.0});
  EXPECT_THROW(solve_half_capacitance(s, 1.0), std::runtime_error);
}

}  // namespace
}  // namespace tracecalc::solver
