// Open structures are closed by magnetic walls 300 times the structure's
// size away: the fields of these lines carry no net charge, so they fall off
// at least as a dipole's, and the walls shift Zo of a microstrip by less than
// 0.01 % (measured against walls three times farther). The graded grid makes
// the distance cost a few tens of lines. Between ground planes (stripline)
// the field dies exponentially and ten spacings suffice.
#include "programs/tracecalc/solver/line_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace tracecalc::solver {

namespace {

constexpr double kFarFactor = 300.0;
constexpr double kStriplineSide = 10.0;
/// The smallest feature, against the structure's size, the grid resolves in
/// double precision (the graded cells near it are a hundredth of it again).
constexpr double kSmallestFeature = 1e-6;

// Six significant digits without trailing zeros, so a message shows 0.035 where std::to_string
// would give 0.035000.
std::string text(double v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

/// The layers of the stack as blocks from y = 0 up, x from 0 to x_far.
void add_stack(CrossSection& s, const LineGeometry& g) {
  // Each block copies s.x_far, so the caller sets it first. The stack starts at y = 0; the heights
  // must sum to g.H for its top to meet the strip.
  double y = 0.0;
  for (const Layer& layer : dielectric_stack(g)) {
    s.dielectrics.push_back({{0.0, s.x_far, y, y + layer.height}, layer.er});
    y += layer.height;
  }
}

/// The solder mask over the face at y = face: a layer on the bare face and
/// a coat round every conductor standing on it, added after them so that
/// the mask wins where it lies.
void add_mask(CrossSection& s, const LineGeometry& g, double face) {
  // Written as a negated comparison so that a NaN thickness also adds no mask.
  if (!(g.mask > 0.0)) return;
  s.dielectrics.push_back({{0.0, s.x_far, face, face + g.mask}, g.mask_er});
  for (const Conductor& c : s.conductors) {
    // The coat reaches g.mask beyond both side walls, cut to the domain: a half strip from 0 to
    // 0.75 under a mask of 0.025 gets a coat from 0 to 0.775.
    const double x0 = std::max(0.0, c.block.x0 - g.mask), x1 = std::min(s.x_far, c.block.x1 + g.mask);
    // Starting at the face rather than at the conductor's top coats the side walls too. The part
    // inside the conductor stores no energy, as all nodes there share one potential.
    s.dielectrics.push_back({{x0, x1, face, c.block.y1 + g.mask}, g.mask_er});
  }
}

}  // namespace

std::vector<Layer> dielectric_stack(const LineGeometry& g) {
  // Explicit layers replace the single substrate entirely; g.er is then not used for the stack.
  if (!g.layers.empty()) return g.layers;
  return {{g.H, g.er}};
}

bool is_pair(Structure s) { return s == Structure::CoupledMicrostrip || s == Structure::CoupledStripline; }

// Multiplies the half-plane capacitance C into that of the line. A microstrip is cut through its
// middle, so its two halves add up to 2C. Coplanar strips sit at 1 and, mirrored, at -1: the same
// charge across a voltage of 2 gives C/2.
double line_capacitance_factor(const LineGeometry& g) {
  if (is_pair(g.structure)) return 1.0;                  // the half holds one strip
  if (g.structure == Structure::CoplanarStrips) return 0.5;  // strip to the plane x = 0 at half the voltage
  return 2.0;
}

// Expects a geometry for which geometry_fault returned an empty string; nothing is checked again
// here. Within each case the order matters: the domain's extent first, because blocks copy it,
// then the stack, and the mask last, because it reads the conductors and the later dielectric wins
// in a cell.
CrossSection cross_section(const LineGeometry& g, Mode mode) {
  CrossSection s;
  const bool pair = is_pair(g.structure) || g.structure == Structure::CoplanarStrips;
  // With W = 1 and S = 0.4 the right strip of a pair runs from 0.2 to 1.2, while a single strip of
  // that width is halved to 0 to 0.5. For Cpw, S is instead the slot between strip and ground.
  const double x0 = pair ? g.S / 2.0 : 0.0;   // inner edge of the (right) strip
  const double x1 = pair ? x0 + g.W : g.W / 2.0;
  // Coplanar strips carry opposite potentials, so their middle plane is at 0 whatever mode is
  // asked for.
  s.symmetry_plane = (mode == Mode::Odd || g.structure == Structure::CoplanarStrips) ? Wall::Electric : Wall::Magnetic;

  switch (g.structure) {
    case Structure::Stripline:
    case Structure::CoupledStripline: {
      // The offset counts from the midplane, upwards: H = 1, offset = 0.1 and t = 0.02 put the
      // strip between y = 0.59 and 0.61.
      const double yc = g.H / 2.0 + g.offset;
      s.x_far = x1 + kStriplineSide * g.H;
      s.y_bottom = 0.0;
      s.y_top = g.H;
      s.ground_bottom = s.ground_top = true;
      s.conductors.push_back({{x0, x1, yc - g.t / 2.0, yc + g.t / 2.0}, 1.0});
      add_stack(s, g);
      return s;
    }
    case Structure::Microstrip:
    case Structure::CoupledMicrostrip: {
      // For W = 1.5, H = 1.6, t = 0.035 and nothing on top, size is max(0.75, 1.635, 1.6) = 1.635,
      // which puts the far wall at 490.5.
      const double size = std::max({x1, g.H + g.t + g.mask, g.H + g.above});
      s.x_far = kFarFactor * size;
      s.y_bottom = 0.0;
      s.ground_bottom = true;
      // The cover's height counts from the substrate's top, not from y = 0. Being a ground plane,
      // it ends the domain there instead of at the far wall.
      if (g.cover > 0.0) {
        s.y_top = g.H + g.cover;
        s.ground_top = true;
      } else {
        s.y_top = kFarFactor * size;
      }
      add_stack(s, g);
      if (g.above > 0.0) {
        // An above_er of 0 means unset: the strip is then buried in the material of the topmost
        // layer.
        const double er = g.above_er > 0.0 ? g.above_er : dielectric_stack(g).back().er;
        s.dielectrics.push_back({{0.0, s.x_far, g.H, g.H + g.above}, er});
      }
      s.conductors.push_back({{x0, x1, g.H, g.H + g.t}, 1.0});
      add_mask(s, g, g.H);
      return s;
    }
    case Structure::Cpw:
    case Structure::CoplanarStrips: {
      const bool cpw = g.structure == Structure::Cpw;
      const double ground_start = x1 + g.S;
      // A ground of width 0 runs on to the far wall, so only its inner edge counts towards the
      // size; counting its end would make the size depend on x_far, which is derived from it.
      const double outer = cpw && g.ground_width > 0.0 ? ground_start + g.ground_width : (cpw ? ground_start : x1);
      // An infinite H cannot serve as a coordinate, so here the face lies at y = 0 and the
      // substrate fills everything down to the bottom wall.
      if (!std::isfinite(g.H)) {  // a dielectric half-space under the conductors
        const double size = std::max(outer, g.t + g.mask);
        s.x_far = kFarFactor * size;
        s.y_top = kFarFactor * size;
        s.y_bottom = -kFarFactor * size;
        s.dielectrics.push_back({{0.0, s.x_far, s.y_bottom, 0.0}, g.er});
        s.conductors.push_back({{x0, x1, 0.0, g.t}, 1.0});
        if (cpw) s.conductors.push_back({{ground_start, g.ground_width > 0.0 ? outer : s.x_far, 0.0, g.t}, 0.0});
        add_mask(s, g, 0.0);
        return s;
      }
      const double size = std::max({outer, g.H + g.t + g.mask});
      s.x_far = kFarFactor * size;
      s.y_top = g.H + kFarFactor * size;
      if (cpw && g.grounded) {
        s.y_bottom = 0.0;
        s.ground_bottom = true;
      } else {
        // No block covers the space below y = 0, so it stays air beneath the substrate.
        s.y_bottom = -kFarFactor * size;
      }
      add_stack(s, g);
      s.conductors.push_back({{x0, x1, g.H, g.H + g.t}, 1.0});
      if (cpw) {
        const double ground_end = g.ground_width > 0.0 ? ground_start + g.ground_width : s.x_far;
        s.conductors.push_back({{ground_start, ground_end, g.H, g.H + g.t}, 0.0});
      }
      add_mask(s, g, g.H);
      return s;
    }
  }
  // Reached only by a Structure value that has no case above.
  return s;
}

// Returns the message for the first rule broken, or an empty string. The order matters: W, S, H
// and t are checked before later rules compute with them.
std::string geometry_fault(const LineGeometry& g) {
  auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
  const bool needs_gap = g.structure != Structure::Microstrip && g.structure != Structure::Stripline;
  if (!positive(g.W)) return "--w " + text(g.W) + " must be a positive width";
  if (needs_gap && !positive(g.S)) return "--s " + text(g.S) + " must be a positive gap";
  // Only these structures may have an infinite H; a grounded Cpw needs a finite distance to its
  // plane.
  const bool half_space = (g.structure == Structure::Cpw && !g.grounded) || g.structure == Structure::CoplanarStrips;
  if (!(positive(g.H) || (half_space && g.H == std::numeric_limits<double>::infinity())))
    return "--h " + text(g.H) + " must be a positive height";
  if (!std::isfinite(g.t) || g.t < 0.0) return "--t " + text(g.t) + " must not be negative";
  if (!std::isfinite(g.er) || g.er < 1.0) return "--er " + text(g.er) + " must be at least 1";
  const bool stripline = g.structure == Structure::Stripline || g.structure == Structure::CoupledStripline;
  if (stripline) {
    if (!std::isfinite(g.offset)) return "--offset must be a finite length";
    // Distance from the strip to the nearer plane: H = 1, offset = -0.3 and t = 0.2 leave 0.5 -
    // 0.3 - 0.1 = 0.1.
    const double room = g.H / 2.0 - std::abs(g.offset) - g.t / 2.0;
    if (room <= 0.0)
      return "the strip (--t " + text(g.t) + ", --offset " + text(g.offset) + ") does not fit between the ground planes --h " +
             text(g.H) + " apart: it needs t/2 + |offset| < H/2";
    if (room < kSmallestFeature * g.H)
      return "the strip (--t " + text(g.t) + ", --offset " + text(g.offset) +
             ") comes closer to a ground plane than the mesh can resolve";
  } else if (std::isfinite(g.H) && g.t >= g.H) {
    return "--t " + text(g.t) + " is not less than --h " + text(g.H) + ": the strip must be thinner than its substrate";
  }
  if (g.cover < 0.0 || !std::isfinite(g.cover)) return "--cover " + text(g.cover) + " must be a positive height";
  if (g.above < 0.0 || !std::isfinite(g.above)) return "--above " + text(g.above) + " must be a positive height";
  // All three heights start at the substrate's top, so they compare without H.
  if (g.cover > 0.0 && g.cover <= std::max(g.t, g.above))
    return "--cover " + text(g.cover) + " must lie above the strip and the dielectric over it (--t, --above)";
  if (g.ground_width < 0.0 || !std::isfinite(g.ground_width))
    return "--ground-width " + text(g.ground_width) + " must be a positive width";
  if (!g.layers.empty()) {
    if (!std::isfinite(g.H)) return "--layers need a substrate of finite height";
    double sum = 0.0;
    for (const Layer& layer : g.layers) {
      if (!positive(layer.height)) return "--layers: a layer's height " + text(layer.height) + " must be positive";
      if (!std::isfinite(layer.er) || layer.er < 1.0) return "--layers: a layer's er " + text(layer.er) + " must be at least 1";
      sum += layer.height;
    }
    // The relative tolerance absorbs the rounding of summed decimal heights.
    if (std::abs(sum - g.H) > 1e-9 * g.H) return "--layers add up to " + text(sum) + ", not to the height " + text(g.H);
  }
  if (g.above_er != 0.0 && (!std::isfinite(g.above_er) || g.above_er < 1.0))
    return "--above-er " + text(g.above_er) + " must be at least 1";
  if (!std::isfinite(g.mask) || g.mask < 0.0) return "--mask " + text(g.mask) + " must not be negative";
  if (g.mask > 0.0) {
    if (stripline) return "--mask is a coat on an outer layer: a stripline has none";
    if (g.above > 0.0) return "--mask and --above: a strip buried under a dielectric has no mask on it";
    if (!std::isfinite(g.mask_er) || g.mask_er < 1.0) return "--mask's er " + text(g.mask_er) + " must be at least 1";
    if (g.cover > 0.0 && g.cover <= g.t + g.mask)
      return "--cover " + text(g.cover) + " must lie above the strip and its mask (--t, --mask)";
  }

  // Every feature against the largest one.
  const double H = std::isfinite(g.H) ? g.H : 0.0;
  // An infinite H enters as 0, or every finite feature would look too small beside it.
  double largest = std::max({g.W, H, needs_gap ? g.S : 0.0, g.cover, g.above, g.ground_width, std::abs(g.offset)});
  for (const Layer& layer : g.layers) {
    if (layer.height < kSmallestFeature * largest)
      return "--layers: a layer of " + text(layer.height) + " is thinner than the mesh can resolve beside a feature of " +
             text(largest) + " (at least a millionth of it)";
  }
  struct Feature {
    const char* option;
    double size;
  };
  // An option not in use takes the value of largest, so it cannot fail the test below. With a
  // largest feature of 2000 the limit is 0.002: a strip 0.001 wide is refused.
  const Feature features[] = {{"--w", g.W}, {"--s", needs_gap ? g.S : largest}, {"--h", std::isfinite(g.H) ? g.H : largest},
                              {"--t", g.t > 0.0 ? g.t : largest}, {"--cover", g.cover > 0.0 ? g.cover : largest},
                              {"--above", g.above > 0.0 ? g.above : largest},
                              {"--ground-width", g.ground_width > 0.0 ? g.ground_width : largest},
                              {"--mask", g.mask > 0.0 ? g.mask : largest}};
  for (const Feature& f : features) {
    if (f.size < kSmallestFeature * largest)
      return std::string(f.option) + " " + text(f.size) + " is narrower than the mesh can resolve beside a feature of " +
             text(largest) + " (at least a millionth of it)";
  }
  return "";
}

}  // namespace tracecalc::solver
