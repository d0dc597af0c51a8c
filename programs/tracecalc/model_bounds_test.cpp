// The measured bounds against fresh solves: points inside the cells (the
// measurement took only the grid's points) of the pair and CPW models, each
// within its cell's bound; and the lookup of a row's cell.
#include "programs/tracecalc/model_bounds.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/coupled_microstrip.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc {
namespace {

TEST(ModelBounds, EveryMeasuredModelHasItsTable) {
  for (const char* model : {"hammerstad-jensen", "kirschning-jansen", "cpw", "grounded-cpw", "cohn"})
    for (bool thick : {false, true}) EXPECT_TRUE(model_bound_pct(model, thick, 1, 1).has_value()) << model << thick;
  for (const char* model : {"wheeler"}) EXPECT_TRUE(model_bound_pct(model, true, 1, 0).has_value()) << model;
  for (const char* model : {"classic microstrip", "classic microstrip pair", "classic stripline", "classic stripline pair",
                            "cohn single"})
    EXPECT_TRUE(model_bound_pct(model, false, 1, 1).has_value()) << model;
  EXPECT_FALSE(model_bound_pct("classic coplanar", false, 1, 1).has_value());
  // Nothing was measured outside the grid.
  EXPECT_FALSE(model_bound_pct("cpw", false, 0.01, 1).has_value());
  EXPECT_FALSE(model_bound_pct("cpw", false, 1, 50).has_value());
  EXPECT_FALSE(model_bound_pct("hammerstad-jensen", false, 20, 0).has_value());
  // A grid point belongs to the cell above it, the last one to the last cell.
  EXPECT_EQ(*model_bound_pct("grounded-cpw", false, 1, 10), *model_bound_pct("grounded-cpw", false, 1.5, 5));
}

TEST(ModelBounds, PointsInsideTheCellsHoldTheirBound) {
  struct Case {
    const char* model;
    double u, g, er, tn;
  };
  // Cell centres (geometric means of the grid points) on a laminate and
  // a thickness between the measured ones.
  const Case kCases[] = {{"kirschning-jansen", 0.55, 0.55, 3.66, 0},   {"kirschning-jansen", 1.7, 0.17, 4.4, 0},
                         {"kirschning-jansen", 0.55, 1.7, 3.0, 0.05},  {"cpw", 0.55, 0.17, 4.4, 0},
                         {"cpw", 1.7, 0.55, 3.66, 0.05},               {"grounded-cpw", 0.55, 0.17, 4.4, 0},
                         {"grounded-cpw", 1.7, 1.7, 3.66, 0},          {"grounded-cpw", 0.55, 0.55, 4.4, 0.05}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.model << " W/H " << c.u << " S/H " << c.g << " er " << c.er << " t/H "
                                      << c.tn);
    const bool pair = std::string(c.model) == "kirschning-jansen";
    solver::LineGeometry g = solver::line_geometry(pair ? solver::Structure::CoupledMicrostrip : solver::Structure::Cpw,
                                                   c.u, c.g, 1.0, c.er, c.tn);
    g.grounded = std::string(c.model) == "grounded-cpw";
    solver::SolveLimits limits;
    limits.accuracy = 3e-4;
    const solver::LineSolution s = solver::solve_line(g, limits);
    double error = 0;
    if (pair) {
      const PairModes m = kj_coupled_microstrip(c.u, c.g, 1, c.tn, c.er).quasi_static;
      error = std::max(std::fabs(m.Zoe.value() / s.line.Zo - 1), std::fabs(m.Zoo.value() / s.odd.Zo - 1)) * 100;
    } else {
      error = std::fabs(coplanar_waveguide_with_thickness(c.u, c.g, 1, c.tn, c.er, g.grounded).Zo.value() / s.line.Zo -
                        1) * 100;
    }
    EXPECT_LE(error, *model_bound_pct(c.model, c.tn > 0, c.u, c.g));
  }
}

}  // namespace
}  // namespace tracecalc
