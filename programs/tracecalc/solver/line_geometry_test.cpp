// Geometries the solver refuses, in the user's terms, and the cross-section
// each line and mode makes.
#include "programs/tracecalc/solver/line_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tracecalc::solver {
namespace {

// Checks the two steps that come before a field solve: geometry_fault's exact messages, and the
// walls, extents and conductors that cross_section lays out, along with the capacitance factor
// that goes with them. The cases start from one valid microstrip and change a few fields, so the
// expected numbers below follow from W = 3, H = 1.6 and t = 0.035. Changing these defaults changes
// the expected messages and coordinates too.
LineGeometry microstrip() {
  LineGeometry g;
  g.W = 3.0;
  g.H = 1.6;
  g.t = 0.035;
  g.er = 4.4;
  return g;
}

// Takes the geometry by value, so the caller's copy is untouched. It also sets the gap, without
// which the pairs and coplanar lines would be refused for S = 0.
LineGeometry with(LineGeometry g, Structure s) {
  g.structure = s;
  g.S = 0.5;
  return g;
}

TEST(LineGeometry, FaultsNameTheOption) {
  struct Case {
    const char* what;
    LineGeometry g;
    const char* fault;
  };
  // Applies one change to a fresh microstrip, so cases cannot affect each other. S stays 0 unless
  // the change sets it, which the case of a pair without a gap relies on.
  auto edit = [](auto change) {
    LineGeometry g = microstrip();
    change(g);
    return g;
  };
  const Case kCases[] = {
      {"fine", microstrip(), ""},
      {"zero width", edit([](LineGeometry& g) { g.W = 0.0; }), "--w 0 must be a positive width"},
      {"negative height", edit([](LineGeometry& g) { g.H = -1.0; }), "--h -1 must be a positive height"},
      {"NaN er", edit([](LineGeometry& g) { g.er = std::nan(""); }), "--er nan must be at least 1"},
      {"er below one", edit([](LineGeometry& g) { g.er = 0.5; }), "--er 0.5 must be at least 1"},
      {"negative thickness", edit([](LineGeometry& g) { g.t = -0.1; }), "--t -0.1 must not be negative"},
      {"strip thicker than substrate", edit([](LineGeometry& g) { g.t = 1.6; }),
       "--t 1.6 is not less than --h 1.6: the strip must be thinner than its substrate"},
      {"cover under the strip", edit([](LineGeometry& g) { g.cover = 0.02; }),
       "--cover 0.02 must lie above the strip and the dielectric over it (--t, --above)"},
      {"negative cover", edit([](LineGeometry& g) { g.cover = -1.0; }), "--cover -1 must be a positive height"},
      {"gap of a pair", with(microstrip(), Structure::CoupledMicrostrip), ""},
      {"no gap of a pair", edit([](LineGeometry& g) { g.structure = Structure::CoupledMicrostrip; }),
       "--s 0 must be a positive gap"},
      {"unresolvable width", edit([](LineGeometry& g) { g.W = 1e-7; }),
       "--w 1e-07 is narrower than the mesh can resolve beside a feature of 1.6 (at least a millionth of it)"},
      {"unresolvable thickness", edit([](LineGeometry& g) { g.t = 1e-9; }),
       "--t 1e-09 is narrower than the mesh can resolve beside a feature of 3 (at least a millionth of it)"},
      {"infinite microstrip substrate", edit([](LineGeometry& g) { g.H = std::numeric_limits<double>::infinity(); }),
       "--h inf must be a positive height"},
      {"half-space cpw", edit([](LineGeometry& g) {
         g = with(g, Structure::Cpw);
         // Accepted only because grounded keeps its default of false; over a ground plane an
         // infinite height is a fault.
         g.H = std::numeric_limits<double>::infinity();
       }),
       ""},
      {"stripline strip out of the planes", edit([](LineGeometry& g) {
         g.structure = Structure::Stripline;
         // Half the spacing is 0.8, so the offset puts the strip's centre on the upper plane.
         g.offset = 0.8;
       }),
       "the strip (--t 0.035, --offset 0.8) does not fit between the ground planes --h 1.6 apart: it needs "
       "t/2 + |offset| < H/2"},
      {"stripline thick strip", edit([](LineGeometry& g) {
         g.structure = Structure::Stripline;
         // Room is left on both sides, 0.8 − 0.5 = 0.3. Stripline is judged by this clearance and
         // not by the rule that compares thickness with substrate height.
         g.t = 1.0;
       }),
       ""},
      {"negative ground width", edit([](LineGeometry& g) {
         // The gap has to be valid here, since geometry_fault returns the first fault it finds and
         // tests S before the ground width.
         g = with(g, Structure::Cpw);
         g.ground_width = -2.0;
       }),
       "--ground-width -2 must be a positive width"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The whole text is compared, and an empty string means the geometry is accepted; rewording a
    // message means changing its case here.
    EXPECT_EQ(geometry_fault(c.g), c.fault);
  }
}

TEST(LineGeometry, ModesChooseTheWallAtTheSymmetryPlane) {
  const LineGeometry pair = with(microstrip(), Structure::CoupledMicrostrip);
  EXPECT_EQ(cross_section(microstrip(), Mode::Single).symmetry_plane, Wall::Magnetic);
  EXPECT_EQ(cross_section(pair, Mode::Even).symmetry_plane, Wall::Magnetic);
  EXPECT_EQ(cross_section(pair, Mode::Odd).symmetry_plane, Wall::Electric);
  // The wall is electric even with Mode::Single, because the structure alone decides it for
  // coplanar strips.
  EXPECT_EQ(cross_section(with(microstrip(), Structure::CoplanarStrips), Mode::Single).symmetry_plane,
            Wall::Electric);
  // The pair's strip starts half the gap from the plane.
  const CrossSection s = cross_section(pair, Mode::Even);
  ASSERT_EQ(s.conductors.size(), 1u);
  EXPECT_DOUBLE_EQ(s.conductors[0].block.x0, 0.25);
  EXPECT_DOUBLE_EQ(s.conductors[0].block.x1, 3.25);
  // The thickness comes back as (1.6 + 0.035) − 1.6, whose rounding error is large for so small a
  // result, hence a tolerance instead of EXPECT_DOUBLE_EQ.
  EXPECT_NEAR(s.conductors[0].block.y1 - s.conductors[0].block.y0, 0.035, 1e-15);
}

TEST(LineGeometry, ShieldsAndGroundPlanes) {
  LineGeometry covered = microstrip();
  covered.cover = 2.0;
  const CrossSection m = cross_section(covered, Mode::Single);
  EXPECT_TRUE(m.ground_bottom);
  EXPECT_TRUE(m.ground_top);
  // The cover is measured from the substrate's top: 1.6 + 2.0.
  EXPECT_DOUBLE_EQ(m.y_top, 3.6);

  LineGeometry strip = microstrip();
  strip.structure = Structure::Stripline;
  strip.offset = 0.2;
  const CrossSection s = cross_section(strip, Mode::Single);
  EXPECT_TRUE(s.ground_bottom && s.ground_top);
  EXPECT_DOUBLE_EQ(s.y_top, 1.6);
  // The strip's centre is the midplane plus the offset, 0.8 + 0.2.
  EXPECT_DOUBLE_EQ(0.5 * (s.conductors[0].block.y0 + s.conductors[0].block.y1), 1.0);

  LineGeometry cpw = with(microstrip(), Structure::Cpw);
  EXPECT_FALSE(cross_section(cpw, Mode::Single).ground_bottom);
  cpw.grounded = true;
  EXPECT_TRUE(cross_section(cpw, Mode::Single).ground_bottom);
  cpw.ground_width = 2.0;
  const CrossSection c = cross_section(cpw, Mode::Single);
  // The strip is pushed first and the ground second, and the indices below depend on that order.
  ASSERT_EQ(c.conductors.size(), 2u);
  // The ground starts at half the strip plus the gap, 1.5 + 0.5, and ends its own width of 2
  // further out.
  EXPECT_DOUBLE_EQ(c.conductors[1].block.x0, 2.0);
  EXPECT_DOUBLE_EQ(c.conductors[1].block.x1, 4.0);
  EXPECT_EQ(c.conductors[1].potential, 0.0);
}

// The factors are returned as constants, not computed, so exact equality holds.
TEST(LineGeometry, CapacitanceFactorCountsTheHalves) {
  EXPECT_EQ(line_capacitance_factor(microstrip()), 2.0);
  EXPECT_EQ(line_capacitance_factor(with(microstrip(), Structure::CoupledStripline)), 1.0);
  EXPECT_EQ(line_capacitance_factor(with(microstrip(), Structure::CoplanarStrips)), 0.5);
}

}  // namespace
}  // namespace tracecalc::solver
