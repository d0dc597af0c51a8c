// The coupled-microstrip model against the field solver over a grid of
// pairs, thin and thick, and against its exact limit: strips far apart are
// two single strips (Hammerstad and Jensen's, with their thickness and
// dispersion). A wrong fitted constant or a mode's thickness counted twice
// moves a row beyond its bound.
#include "programs/tracecalc/coupled_microstrip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/jansen_kirschning.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc {
namespace {

struct PairCase {
  double u, g, er, tn;  // W/H, S/H, er, t/H
};

std::string where(const PairCase& c) {
  std::ostringstream s;
  s << "W/H " << c.u << " S/H " << c.g << " er " << c.er << " t/H " << c.tn;
  return s.str();
}

void expect_pair_within(const PairCase& c, double impedance_bound, double permittivity_bound) {
  SCOPED_TRACE(where(c));
  solver::SolveLimits limits;
  limits.accuracy = 3e-4;
  const solver::LineSolution s =
      solver::solve_line(solver::line_geometry(solver::Structure::CoupledMicrostrip, c.u, c.g, 1.0, c.er, c.tn), limits);
  const PairModes m = kj_coupled_microstrip(c.u, c.g, 1.0, c.tn, c.er).quasi_static;
  EXPECT_NEAR(m.Zoe.value() / s.line.Zo, 1.0, impedance_bound) << "Zoe " << m.Zoe.value() << " solved " << s.line.Zo;
  EXPECT_NEAR(m.Zoo.value() / s.odd.Zo, 1.0, impedance_bound) << "Zoo " << m.Zoo.value() << " solved " << s.odd.Zo;
  EXPECT_NEAR(m.efe.value() / s.line.eff, 1.0, permittivity_bound) << "efe " << m.efe.value() << " solved " << s.line.eff;
  EXPECT_NEAR(m.efo.value() / s.odd.eff, 1.0, permittivity_bound) << "efo " << m.efo.value() << " solved " << s.odd.eff;
}

TEST(CoupledMicrostrip, ThinStripsAgainstTheFieldSolver) {
  // Kirschning and Jansen quote about 0.5 % on their static forms over the
  // fitted range; measured here up to 0.44 % in Zo and 0.25 % in eff. The
  // 15/10/10 mil pair on er 4.8 is the common published test pair.
  const PairCase kCases[] = {{0.1, 0.1, 4.4, 0}, {0.3, 0.2, 4.4, 0}, {1, 1, 10.2, 0}, {3, 0.2, 2.2, 0},
                             {10, 1, 4.4, 0},    {0.5, 2, 9.8, 0},   {0.3, 10, 4.4, 0}, {1.5, 1, 4.8, 0}};
  for (const PairCase& c : kCases) expect_pair_within(c, 5e-3, 3e-3);
}

TEST(CoupledMicrostrip, ThickStripsAgainstTheFieldSolver) {
  // Measured up to 1.5 % in Zo (the even mode of close thick strips) and
  // 1.6 % in eff; the thin-strip model would be 2 to 9 % off in the odd mode.
  const PairCase kCases[] = {{0.6, 0.4, 4.4, 0.175}, {1, 0.5, 4.4, 0.035}, {0.3, 0.3, 3.66, 0.05},
                             {2, 0.2, 4.4, 0.02},    {1, 0.2, 10.2, 0.1},  {0.5, 3, 4.4, 0.1}};
  for (const PairCase& c : kCases) expect_pair_within(c, 1.6e-2, 1.6e-2);
}

TEST(CoupledMicrostrip, StripsFarApartAreTwoSingleStrips) {
  struct Case {
    double u, tn, er, f;  // f in GHz on a 1 mm substrate
  };
  const Case kCases[] = {{0.3, 0, 4.4, 0}, {2, 0, 10.2, 5}, {1, 0.035, 4.4, 0}, {0.5, 0.1, 3.66, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " t/H " << c.tn << " er " << c.er << " f " << c.f);
    const HjMicrostrip single = hj_microstrip(c.u, 1.0, c.tn, c.er);
    const CoupledMicrostrip pair = kj_coupled_microstrip(c.u, 300.0, 1.0, c.tn, c.er, c.f);
    double Zo = single.Zo.value(), eff = single.eff.value();
    if (c.f > 0) {
      const Real64 ef = kj_effective_permittivity(c.f, c.u, single.eff, c.er);
      Zo = jk_impedance(c.f, c.u, c.er, single.eff, ef, single.Zo).value();
      eff = ef.value();
    }
    // The pair's dispersion of a thick strip is taken at its widened width,
    // the single strip's at its own: 0.28 % apart at 10 GHz on 1 mm.
    const double bound = c.tn > 0 && c.f > 0 ? 3e-3 : 2e-3;
    for (double Z : {pair.at_f->Zoe.value(), pair.at_f->Zoo.value()}) EXPECT_NEAR(Z / Zo, 1.0, bound);
    for (double e : {pair.at_f->efe.value(), pair.at_f->efo.value()}) EXPECT_NEAR(e / eff, 1.0, bound);
  }
}

TEST(CoupledMicrostrip, DispersionRisesFromTheStaticFiguresTowardsEr) {
  // 15/10/10 mil on er 4.8: both permittivities climb monotonically from
  // the quasi-static ones and stay below er; at 0 Hz the figures are static.
  const double h = 0.254, W = 0.381, S = 0.254, er = 4.8;
  const CoupledMicrostrip at0 = kj_coupled_microstrip(W, S, h, 0, er, 0.0);
  EXPECT_EQ(at0.at_f->Zoe.value(), at0.quasi_static.Zoe.value());
  EXPECT_EQ(at0.at_f->efo.value(), at0.quasi_static.efo.value());
  double efe = at0.quasi_static.efe.value(), efo = at0.quasi_static.efo.value();
  for (double f : {1.0, 5.0, 20.0, 50.0}) {
    SCOPED_TRACE(f);
    const PairModes m = *kj_coupled_microstrip(W, S, h, 0, er, f).at_f;
    EXPECT_GT(m.efe.value(), efe);
    EXPECT_GT(m.efo.value(), efo);
    EXPECT_LT(m.efe.value(), er);
    EXPECT_GT(m.efe.value(), m.efo.value());
    efe = m.efe.value();
    efo = m.efo.value();
    // The impedances move by a few per cent at most up to f·h of 13 GHz·mm.
    EXPECT_NEAR(m.Zoe.value() / at0.quasi_static.Zoe.value(), 1.0, 0.05);
    EXPECT_NEAR(m.Zoo.value() / at0.quasi_static.Zoo.value(), 1.0, 0.05);
  }
}

TEST(CoupledMicrostrip, NotesOutsideTheFittedRangeAndFaults) {
  EXPECT_TRUE(kj_coupled_validity_notes(1, 1, 1, 4.4, 10.0).empty());
  EXPECT_EQ(kj_coupled_validity_notes(0.05, 1, 1, 4.4, std::nullopt).size(), 1u);
  EXPECT_EQ(kj_coupled_validity_notes(1, 20, 1, 20, 16.0).size(), 3u);
  EXPECT_THROW(kj_coupled_microstrip(1, 0, 1, 0, 4.4), std::domain_error);
  EXPECT_THROW(kj_coupled_microstrip(1, 1, 1, 1, 4.4), std::domain_error);
  EXPECT_THROW(kj_coupled_microstrip(1, 1, 1, 0, 0.5), std::domain_error);
}

}  // namespace
}  // namespace tracecalc
