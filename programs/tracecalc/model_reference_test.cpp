// Every closed-form model tracecalc offers against the field solver, over a
// grid of geometries, each within the accuracy the model is known to hold:
// the dialogue's classic models, Hammerstad-Jensen with and without
// thickness, Wheeler's thick stripline, and the CPW conformal forms. A wrong
// formula (a constant, a term, the thickness correction dividing by the
// wrong permittivity) moves a model beyond its bound and fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "programs/tracecalc/coplanar.hpp"
#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/wheeler_stripline.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc {
namespace {

using solver::line_geometry;
using solver::LineGeometry;
using solver::Structure;

/// The solver's answer, asked to a third of the tightest bound it checks
/// (its estimate runs several times above its true error).
solver::LineSolution solved(const LineGeometry& g, double accuracy) {
  solver::SolveLimits limits;
  limits.accuracy = accuracy;
  return solver::solve_line(g, limits);
}

std::string where(const LineGeometry& g) {
  std::ostringstream s;
  s << "W " << g.W << " S " << g.S << " H " << g.H << " t " << g.t << " er " << g.er;
  return s.str();
}

/// |model/solved − 1| within the bound; the message names both.
void expect_within(const char* figure, double model, double solved_value, double bound) {
  EXPECT_LE(std::abs(model / solved_value - 1.0), bound)
      << figure << ": model " << model << ", solved " << solved_value << ", error "
      << (model / solved_value - 1.0) * 100.0 << " % against " << bound * 100.0 << " %";
}

TEST(ModelReference, SingleMicrostripClassicAndHammerstadJensen) {
  // The classic model was fitted to about 1 %; Hammerstad and Jensen quote
  // 0.2 % for the effective permittivity and better for the air impedance.
  struct Case {
    double u, er;
  };
  const Case kCases[] = {{0.1, 10.0}, {0.3, 2.2}, {1.0, 4.4}, {3.0, 10.0}, {10.0, 2.2}};
  for (const Case& c : kCases) {
    const LineGeometry g = line_geometry(Structure::Microstrip, c.u, 0.0, 1.0, c.er);
    SCOPED_TRACE(where(g));
    const solver::ModeSolution s = solved(g, 6e-4).line;
    const MicrostripLine classic = microstrip_single(float(c.u), 1.0f, float(c.er));
    expect_within("classic Zo", 1.0 / classic.Y.value(), s.Zo, 1e-2);
    expect_within("classic eff", classic.eff.value(), s.eff, 1e-2);
    const HjMicrostrip hj = hj_microstrip(c.u, 1.0, 0.0, c.er);
    expect_within("Hammerstad-Jensen Zo", hj.Zo.value(), s.Zo, 2e-3);
    expect_within("Hammerstad-Jensen eff", hj.eff.value(), s.eff, 2e-3);
  }
}

TEST(ModelReference, MicrostripThicknessCorrection) {
  // The sheet's rows with thickness and a thick strip on a thin substrate,
  // where dividing by the corrected permittivity would make Zo 0.4 % to
  // several per cent high. The thickness correction of the permittivity
  // itself holds 0.5 % (measured up to 0.36 % low on the thin substrate).
  struct Case {
    double W, H, t, er;
  };
  const Case kCases[] = {{3.06, 1.6, 0.035, 4.4}, {0.3, 0.508, 0.035, 3.66}, {0.2297, 0.254, 0.035, 10.2},
                         {1.0, 1.0, 0.1, 4.4}};
  for (const Case& c : kCases) {
    const LineGeometry g = line_geometry(Structure::Microstrip, c.W, 0.0, c.H, c.er, c.t);
    SCOPED_TRACE(where(g));
    const solver::ModeSolution s = solved(g, 6e-4).line;
    const HjMicrostrip hj = hj_microstrip(c.W, c.H, c.t, c.er);
    expect_within("Zo", hj.Zo.value(), s.Zo, 2e-3);
    expect_within("eff", hj.eff.value(), s.eff, 5e-3);
  }
}

TEST(ModelReference, StriplineClassicAndWheeler) {
  // The classic stripline is Cohn's exact form with 30·pi for eta0/4
  // (0.069 % high) in 32 bits; Wheeler quotes 0.5 % for his thick strip
  // (0.6 % as checked against Cohn's wide-strip fringing).
  for (double u : {0.1, 0.5, 2.0}) {
    const LineGeometry g = line_geometry(Structure::Stripline, u, 0.0, 1.0, 2.2);
    SCOPED_TRACE(where(g));
    const solver::ModeSolution s = solved(g, 3e-4).line;
    expect_within("classic Zo", 1.0 / stripline_single(float(u), 0.5f, 2.2f).value(), s.Zo, 1e-3);
  }
  struct Case {
    double u, t;
  };
  const Case kCases[] = {{0.2, 0.1}, {0.5, 0.2}, {1.0, 0.2}, {2.0, 0.05}, {4.0, 0.1}};
  for (const Case& c : kCases) {
    const LineGeometry g = line_geometry(Structure::Stripline, c.u, 0.0, 1.0, 2.2, c.t);
    SCOPED_TRACE(where(g));
    const solver::ModeSolution s = solved(g, 2e-3).line;
    expect_within("Wheeler Zo", wheeler_stripline(c.u, 1.0, c.t, 2.2).value(), s.Zo, 6e-3);
  }
}

// The classic pair and coplanar strips are exact conformal maps with 30·pi
// for eta0/4, in 32 bits.
TEST(ModelReference, CoupledStriplineClassic) {
  struct Case {
    double u, s;
  };
  const Case kCases[] = {{0.2, 0.1}, {1.0, 0.5}};
  for (const Case& c : kCases) {
    const LineGeometry g = line_geometry(Structure::CoupledStripline, c.u, c.s, 1.0, 2.2);
    SCOPED_TRACE(where(g));
    const solver::LineSolution s = solved(g, 3e-4);
    const StriplineCoupled pair = stripline_coupled(float(c.u), float(c.u), 0.5f, float(c.s), 2.2f);
    expect_within("classic Zoe", 1.0 / pair.Yoe_a.value(), s.line.Zo, 1e-3);
    expect_within("classic Zoo", 1.0 / pair.Yoo_a.value(), s.odd.Zo, 1e-3);
  }
}

TEST(ModelReference, CoplanarStripsClassic) {
  for (double gap : {0.1, 2.0}) {
    LineGeometry g = line_geometry(Structure::CoplanarStrips, 1.0, gap, INFINITY, 4.4);
    SCOPED_TRACE(where(g));
    const solver::ModeSolution s = solved(g, 3e-4).line;
    const CoplanarLine classic = coplanar_line(1.0f, 1.0f, float(gap), 4.4f);
    expect_within("classic Zo", 1.0 / classic.Y.value(), s.Zo, 1e-3);
    expect_within("classic eff", classic.eff.value(), s.eff, 1e-4);
  }
}

TEST(ModelReference, CoupledMicrostripClassic) {
  // The dialogue's pair model holds its even and odd impedances to about
  // 2.5 % (most within 1.5 %) and the modal permittivities to 5 % (the even
  // mode of narrow, close strips on er 10 is 4 % high).
  struct Case {
    double u, s, er;
  };
  const Case kCases[] = {{0.3, 0.2, 10.0}, {1.0, 1.0, 4.4}, {3.0, 0.2, 10.0}};
  for (const Case& c : kCases) {
    const LineGeometry g = line_geometry(Structure::CoupledMicrostrip, c.u, c.s, 1.0, c.er);
    SCOPED_TRACE(where(g));
    const solver::LineSolution s = solved(g, 8e-3);
    const CoupledModes m = microstrip_coupled_modes(float(c.u), float(c.u), 1.0f, float(c.s), float(c.er));
    expect_within("classic Zoe", m.Zca.value(), s.line.Zo, 2.5e-2);
    expect_within("classic Zoo", m.Zpa.value(), s.odd.Zo, 2.5e-2);
    expect_within("classic efe", m.ec.value(), s.line.eff, 5e-2);
    expect_within("classic efo", m.ep.value(), s.odd.eff, 5e-2);
  }
}

TEST(ModelReference, CoplanarWaveguideConformalForms) {
  // The conformal forms take the slots for magnetic walls: conductor-backed
  // to 0.3 %, on a finite substrate to 1.5 % while the slot spans up to
  // three substrate heights; on a thick substrate they are exact.
  struct Case {
    double W, S;
  };
  const Case kCases[] = {{0.2, 0.1}, {1.0, 0.5}, {2.0, 0.2}};
  for (const Case& c : kCases) {
    for (bool grounded : {false, true}) {
      LineGeometry g = line_geometry(Structure::Cpw, c.W, c.S, 1.0, 4.4);
      g.grounded = grounded;
      SCOPED_TRACE(where(g) + (grounded ? " grounded" : ""));
      const solver::ModeSolution s = solved(g, grounded ? 1e-3 : 5e-3).line;
      const CoplanarWaveguide form = coplanar_waveguide(c.W, c.S, 1.0, 4.4, grounded);
      expect_within("Zo", form.Zo.value(), s.Zo, grounded ? 3e-3 : 1.5e-2);
      expect_within("eff", form.eff.value(), s.eff, grounded ? 3e-3 : 1.5e-2);
    }
  }
  const LineGeometry thick = line_geometry(Structure::Cpw, 1.0, 0.3, INFINITY, 4.4);
  const solver::ModeSolution s = solved(thick, 3e-4).line;
  const CoplanarWaveguide form = coplanar_waveguide_thick_substrate(1.0, 0.3, 4.4);
  expect_within("thick-substrate Zo", form.Zo.value(), s.Zo, 1e-3);
  expect_within("thick-substrate eff", form.eff.value(), s.eff, 1e-4);
}

}  // namespace
}  // namespace tracecalc
