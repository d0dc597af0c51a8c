// Every synthesis is a search on x = ln(ratio) from ln 0.01 to ln 100: the
// impedances vary smoothly and monotonically in x over decades of width, so
// an even scan in x brackets the target and Brent narrows it. A coupled pair
// nests two such searches: for a trial width, the gap that gives the target
// ratio Zoe/Zoo; over the widths, the one whose Zoo then meets its target
// (Zoe follows from the ratio). The classic models are evaluated at 32-bit
// lengths and their arithmetic failures mark a geometry as outside the model.
#include "programs/tracecalc/synthesis.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "programs/tracecalc/root_search.hpp"

namespace tracecalc {

namespace {

constexpr int kPairScanPoints = 13;      // 3 a decade, for each of the nested searches
constexpr double kXTolerance = 1e-13;

const double kLowX = std::log(kLowestRatio);
const double kHighX = std::log(kHighestRatio);

/// The range of ln(ratio) a search covers.
struct SearchRange {
  double low_x = kLowX;
  double high_x = kHighX;
};

std::string length_text(double length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", length);
  return text;
}

/// `digits` significant digits, without an exponent for the usual magnitudes.
std::string ohms_text(double ohms, int digits = 3) {
  char text[32];
  if (std::fabs(ohms) >= std::pow(10.0, digits) && std::fabs(ohms) < 1e9)
    std::snprintf(text, sizeof text, "%.0f", ohms);
  else
    std::snprintf(text, sizeof text, "%.*g", digits, ohms);
  return text;
}

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

/// Runs a 32-bit model; its arithmetic failure means no value there.
template <typename Model>
auto evaluate(Model&& model) -> std::optional<decltype(model())> {
  try {
    return model();
  } catch (const console::FailureError&) {
    return std::nullopt;
  } catch (const std::domain_error&) {
    return std::nullopt;  // a trial geometry the model does not take (slots narrower than the metal's share)
  }
}

/// Lengths the classic models take: the ratio times the reference, in 32 bits.
float classic_length(double reference, double x) {
  return static_cast<float>(reference * std::exp(x));
}

using ImpedanceOfLength = std::function<std::optional<double>(double x)>;

/// The x at which `Zo_of` gives `target` within `tolerance`, or Unreachable.
/// `what` names the unknown ("width", "gap"); `length_of` turns x back into
/// it for the messages.
double solve_single(const char* what, double target, double tolerance, const ImpedanceOfLength& Zo_of,
                    const std::function<double(double)>& length_of, SearchRange span = {}) {
  const double kLowX = span.low_x, kHighX = span.high_x;
  // Eight points a decade, whatever the span.
  const int points = 1 + static_cast<int>(std::lround((kHighX - kLowX) / std::log(10.0) * 8));
  RootSearch search = find_root(Zo_of, target, kLowX, kHighX, points, tolerance / 50, kXTolerance);
  const std::string range =
      "from " + length_text(length_of(kLowX)) + " to " + length_text(length_of(kHighX));
  if (!search.any_defined)
    throw Unreachable(std::string("the model cannot compute any ") + what + " " + range +
                      " on this substrate");
  if (!search.bracketed) {
    std::string message = std::string("no ") + what + " " + range + " gives " + length_text(target) +
                          " ohms on this substrate: that range gives " + ohms_text(search.value_min) +
                          " to " + ohms_text(search.value_max) + " ohms";
    if (search.defined_lo > kLowX)
      message += ", and the model fails below about " + length_text(length_of(search.defined_lo));
    if (search.defined_hi < kHighX)
      message += ", and the model fails above about " + length_text(length_of(search.defined_hi));
    throw Unreachable(message);
  }
  if (std::fabs(search.value - target) > tolerance) {
    const double low = std::fmin(search.value, search.other_value);
    const double high = std::fmax(search.value, search.other_value);
    throw Unreachable(std::string("no ") + what + " gives " + length_text(target) +
                      " ohms on this substrate: the model's impedance jumps between " +
                      ohms_text(low, 5) + " and " + ohms_text(high, 5) + " ohms at a " + what + " of " +
                      length_text(length_of(search.x)));
  }
  return search.x;
}

/// The length, `reference` times a ratio from 0.01 to 100, at which
/// `Zo_of_length` gives `target` ohms; or Unreachable. `what` names the
/// length. A model's arithmetic failure marks its length as outside it.
double solve_length(const char* what, double target, double reference,
                    const std::function<double(double length)>& Zo_of_length, SearchRange span = {}) {
  auto length_of = [&](double x) { return reference * std::exp(x); };
  auto Zo_of = [&](double x) -> std::optional<double> {
    return evaluate([&] { return Zo_of_length(length_of(x)); });
  };
  return length_of(solve_single(what, target, kSingleTolerance, Zo_of, length_of, span));
}

/// The same for a classic model, which takes 32-bit lengths and gives the
/// line's admittance.
float solve_classic_length(const char* what, double target, double reference,
                           const std::function<Real(Real length)>& admittance_of) {
  return static_cast<float>(solve_length(what, target, reference, [&](double length) {
    return (1.0f / admittance_of(static_cast<float>(length))).value();
  }));
}

void require_target(double Zo) { require(Zo > 0, "the target impedance must be positive"); }

void require_pair_targets(double Zoe, double Zoo) {
  require(Zoo > 0, "the target Zoo must be positive");
  require(Zoe > Zoo, "the target Zoe must be greater than Zoo");
}

/// Zoe and Zoo of a symmetric pair of width W at gap S (lengths as x values).
using PairImpedances = std::function<std::optional<std::pair<double, double>>(double x_W, double x_S)>;

struct PairSolution {
  double x_W;
  double x_S;
};

/// The nested search for a symmetric pair.
PairSolution solve_pair(double Zoe, double Zoo, const PairImpedances& pair_at,
                        const std::function<double(double)>& length_of, double zoo_tolerance = kCoupledTolerance) {
  const double ratio = Zoe / Zoo;
  // The ratio is held tightly enough that Zoe misses by a tenth of its share.
  const double ratio_tolerance = kCoupledTolerance / (10.0 * Zoe);

  // For one width: the gap that gives the ratio, and Zoo there.
  auto gap_for_ratio = [&](double x_W) -> std::optional<std::pair<double, double>> {
    PartialFunction ratio_at = [&](double x_S) -> std::optional<double> {
      auto z = pair_at(x_W, x_S);
      if (!z) return std::nullopt;
      return z->first / z->second;
    };
    RootSearch gap = find_root(ratio_at, ratio, kLowX, kHighX, kPairScanPoints, ratio_tolerance,
                               kXTolerance);
    if (!gap.bracketed || std::fabs(gap.value - ratio) > ratio_tolerance * 10) return std::nullopt;
    auto z = pair_at(x_W, gap.x);
    if (!z) return std::nullopt;
    return std::pair{gap.x, z->second};
  };
  PartialFunction Zoo_at = [&](double x_W) -> std::optional<double> {
    auto found = gap_for_ratio(x_W);
    if (!found) return std::nullopt;
    return found->second;
  };

  RootSearch width = find_root(Zoo_at, Zoo, kLowX, kHighX, kPairScanPoints, zoo_tolerance / 20,
                               kXTolerance);
  const std::string targets = "Zoe " + length_text(Zoe) + " and Zoo " + length_text(Zoo) + " ohms";
  const std::string range = "from " + length_text(length_of(kLowX)) + " to " +
                            length_text(length_of(kHighX));
  if (!width.any_defined)
    throw Unreachable("no pair with width and gap " + range + " gives " + targets +
                      " on this substrate: no gap gives the ratio Zoe/Zoo of " + ohms_text(ratio) +
                      " at any of those widths");
  if (!width.bracketed)
    throw Unreachable("no pair with width and gap " + range + " gives " + targets +
                      " on this substrate: the widths that give the ratio Zoe/Zoo of " +
                      ohms_text(ratio) + " give Zoo from " + ohms_text(width.value_min) + " to " +
                      ohms_text(width.value_max) + " ohms");
  auto found = gap_for_ratio(width.x);
  auto z = found ? pair_at(width.x, found->first) : std::nullopt;
  if (!z || std::fabs(z->first - Zoe) > kCoupledTolerance || std::fabs(z->second - Zoo) > zoo_tolerance)
    throw Unreachable("no pair gives " + targets + " on this substrate: the model's impedances jump near a width of " +
                      length_text(length_of(width.x)));
  return {width.x, found->first};
}

/// The 32-bit width and gap of a symmetric pair for the classic models.
struct ClassicPairGeometry {
  float W;
  float S;
};

/// The width and gap, each `reference` times a ratio from 0.01 to 100, at
/// which `impedances_of` (Zoe and Zoo of a classic pair) meets the targets;
/// or Unreachable.
ClassicPairGeometry solve_classic_pair(double Zoe, double Zoo, double reference,
                                       const std::function<std::pair<Real, Real>(Real W, Real S)>& impedances_of) {
  PairImpedances pair_at = [&](double x_W, double x_S) -> std::optional<std::pair<double, double>> {
    return evaluate([&] {
      auto [even, odd] = impedances_of(classic_length(reference, x_W), classic_length(reference, x_S));
      return std::pair<double, double>(even.value(), odd.value());
    });
  };
  PairSolution found = solve_pair(Zoe, Zoo, pair_at, [&](double x) { return reference * std::exp(x); });
  return {classic_length(reference, found.x_W), classic_length(reference, found.x_S)};
}

/// Runs a pair model; where it cannot compute, no value.
std::optional<std::pair<double, double>> pair_value(const PairImpedanceModel& model, double W, double S) {
  try {
    return model(W, S);
  } catch (const console::FailureError&) {
    return std::nullopt;
  } catch (const std::domain_error&) {
    return std::nullopt;
  }
}

}  // namespace

PairGeometry synthesize_pair(double Zoe, double Zoo, double H, const PairImpedanceModel& model) {
  require_pair_targets(Zoe, Zoo);
  require(H > 0, "the height must be positive");
  auto length_of = [&](double x) { return H * std::exp(x); };
  PairImpedances pair_at = [&](double x_W, double x_S) { return pair_value(model, length_of(x_W), length_of(x_S)); };
  // Zoo within half the single-line tolerance, so that Zdiff = 2·Zoo meets it.
  PairSolution found = solve_pair(Zoe, Zoo, pair_at, length_of, kSingleTolerance / 2);
  return {length_of(found.x_W), length_of(found.x_S)};
}

double synthesize_pair_width(double Zdiff, double S, double H, const PairImpedanceModel& model) {
  require_target(Zdiff);
  require(S > 0, "the gap must be positive");
  require(H > 0, "the height must be positive");
  auto length_of = [&](double x) { return H * std::exp(x); };
  auto Zdiff_of = [&](double x) -> std::optional<double> {
    auto z = pair_value(model, length_of(x), S);
    if (!z) return std::nullopt;
    return 2.0 * z->second;
  };
  return length_of(solve_single("width", Zdiff, kSingleTolerance, Zdiff_of, length_of));
}

double synthesize_pair_gap(double Zdiff, double W, double H, const PairImpedanceModel& model) {
  require_target(Zdiff);
  require(W > 0, "the strip width must be positive");
  require(H > 0, "the height must be positive");
  auto length_of = [&](double x) { return H * std::exp(x); };
  auto Zdiff_of = [&](double x) -> std::optional<double> {
    auto z = pair_value(model, W, length_of(x));
    if (!z) return std::nullopt;
    return 2.0 * z->second;
  };
  return length_of(solve_single("gap", Zdiff, kSingleTolerance, Zdiff_of, length_of));
}

MicrostripDesign synthesize_microstrip(Real Zo, Real H, Real er) {
  require_target(Zo.value());
  require(H.value() > 0, "the height must be positive");
  require(er.value() > 0, "the permittivity must be positive");
  MicrostripDesign design;
  design.W = solve_classic_length("width", Zo.value(), H.value(),
                                  [&](Real W) { return microstrip_single(W, H, er).Y; });
  design.line = microstrip_single(design.W, H, er);
  return design;
}

StriplineDesign synthesize_stripline(Real Zo, Real H, Real er) {
  require_target(Zo.value());
  require(H.value() > 0, "the ground-plane spacing must be positive");
  require(er.value() > 0, "the permittivity must be positive");
  const Real Hg = H / 2.0f;
  StriplineDesign design;
  design.W = solve_classic_length("width", Zo.value(), H.value(),
                                  [&](Real W) { return stripline_single(W, Hg, er); });
  design.Y = stripline_single(design.W, Hg, er);
  return design;
}

CoplanarDesign synthesize_coplanar_gap(Real Zo, Real Wa, Real er) {
  require_target(Zo.value());
  require(Wa.value() > 0, "the strip width must be positive");
  require(er.value() > 0, "the permittivity must be positive");
  CoplanarDesign design;
  design.S = solve_classic_length("gap", Zo.value(), Wa.value(),
                                  [&](Real S) { return coplanar_line(Wa, Wa, S, er).Y; });
  design.line = coplanar_line(Wa, Wa, design.S, er);
  return design;
}

MicrostripPairDesign synthesize_microstrip_pair(Real Zoe, Real Zoo, Real H, Real er) {
  require_pair_targets(Zoe.value(), Zoo.value());
  require(H.value() > 0, "the height must be positive");
  require(er.value() > 0, "the permittivity must be positive");
  ClassicPairGeometry found = solve_classic_pair(Zoe.value(), Zoo.value(), H.value(), [&](Real W, Real S) {
    CoupledModes m = microstrip_coupled_modes(W, W, H, S, er);
    return std::pair{m.Zca, m.Zpa};
  });
  MicrostripPairDesign design;
  design.W = found.W;
  design.S = found.S;
  design.modes = microstrip_coupled_modes(design.W, design.W, H, design.S, er);
  return design;
}

StriplinePairDesign synthesize_stripline_pair(Real Zoe, Real Zoo, Real H, Real er) {
  require_pair_targets(Zoe.value(), Zoo.value());
  require(H.value() > 0, "the ground-plane spacing must be positive");
  require(er.value() > 0, "the permittivity must be positive");
  const Real Hg = H / 2.0f;
  ClassicPairGeometry found = solve_classic_pair(Zoe.value(), Zoo.value(), H.value(), [&](Real W, Real S) {
    StriplineCoupled p = stripline_coupled(W, W, Hg, S, er);
    return std::pair{1.0f / p.Yoe_a, 1.0f / p.Yoo_a};
  });
  StriplinePairDesign design;
  design.W = found.W;
  design.S = found.S;
  design.pair = stripline_coupled(design.W, design.W, Hg, design.S, er);
  return design;
}

HjDesign synthesize_hj_microstrip(double Zo, double H, double t, double er) {
  require_target(Zo);
  require(H > 0, "the substrate height must be positive");
  require(t >= 0, "the strip thickness must not be negative");
  require(er >= 1, "the permittivity must be at least 1");
  HjDesign design;
  // A decade beyond the model's fitted range each way: its forms stay smooth
  // and monotonic there, so that 150 ohms on alumina or 20 ohms on PTFE is
  // found (the row then says the width lies outside the fitted range).
  design.W = solve_length(
      "width", Zo, H, [&](double W) { return hj_microstrip(W, H, t, er).Zo.value(); },
      {std::log(kLowestRatio / 10), std::log(kHighestRatio * 10)});
  design.line = hj_microstrip(design.W, H, t, er);
  return design;
}

WheelerDesign synthesize_wheeler_stripline(double Zo, double H, double t, double er) {
  require_target(Zo);
  require(H > 0, "the ground-plane spacing must be positive");
  require(t >= 0 && t < H, "the strip thickness must be from 0 to below the ground-plane spacing");
  require(er >= 1, "the permittivity must be at least 1");
  WheelerDesign design;
  design.W = solve_length("width", Zo, H, [&](double W) { return wheeler_stripline(W, H, t, er).value(); });
  design.Zo = wheeler_stripline(design.W, H, t, er).value();
  return design;
}

WheelerDesign synthesize_cohn_stripline(double Zo, double H, double er) {
  require_target(Zo);
  require(H > 0, "the ground-plane spacing must be positive");
  require(er >= 1, "the permittivity must be at least 1");
  WheelerDesign design;
  design.W = solve_length("width", Zo, H, [&](double W) { return cohn_stripline(W, H, er).value(); });
  design.Zo = cohn_stripline(design.W, H, er).value();
  return design;
}

CpwDesign synthesize_cpw_width(double Zo, double S, double H, double er, bool grounded) {
  return synthesize_cpw_width(Zo, S, H, 0.0, er, grounded);
}

CpwDesign synthesize_cpw_gap(double Zo, double W, double H, double er, bool grounded) {
  return synthesize_cpw_gap(Zo, W, H, 0.0, er, grounded);
}

CpwDesign synthesize_cpw_width(double Zo, double S, double H, double t, double er, bool grounded) {
  require_target(Zo);
  require(S > 0, "the gap must be positive");
  require(H > 0, "the substrate height must be positive");
  require(t >= 0, "the metal thickness must not be negative");
  require(er >= 1, "the permittivity must be at least 1");
  CpwDesign design;
  design.W = solve_length("centre strip", Zo, S, [&](double W) {
    return coplanar_waveguide_with_thickness(W, S, H, t, er, grounded).Zo.value();
  });
  design.S = S;
  design.line = coplanar_waveguide_with_thickness(design.W, S, H, t, er, grounded);
  return design;
}

CpwDesign synthesize_cpw_gap(double Zo, double W, double H, double t, double er, bool grounded) {
  require_target(Zo);
  require(W > 0, "the centre strip width must be positive");
  require(H > 0, "the substrate height must be positive");
  require(t >= 0, "the metal thickness must not be negative");
  require(er >= 1, "the permittivity must be at least 1");
  CpwDesign design;
  design.W = W;
  design.S = solve_length("gap", Zo, W, [&](double S) {
    return coplanar_waveguide_with_thickness(W, S, H, t, er, grounded).Zo.value();
  });
  design.line = coplanar_waveguide_with_thickness(W, design.S, H, t, er, grounded);
  return design;
}

}  // namespace tracecalc
