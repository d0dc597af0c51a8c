// Field names are short and ASCII so that their keys suit scripts: "K",
// "Delta", "mu", "mu_prime", "GS" and "GS_ang" (deg), "CS", "CS_ang", "rS"
// and "S_stable" (inside or outside) for the source stability circle, "NF2_C",
// "NF2_C_ang", "NF2_r" for the 2 dB noise circle, and so on.
#include "programs/matchchart/amp/analysis_rows.hpp"

#include <numbers>

#include "number_text/number_text.hpp"

namespace matchchart::amp {
namespace {

// The unit stored beside an angle; it goes in the field's unit, so the key itself stays ASCII.
constexpr const char* kDegrees = "\u00b0";

// Two notes "a" and "b" become "a; b". The separator depends on what has been gathered so far, so
// no notes give an empty string.
std::string joined(const std::vector<std::string>& notes) {
  std::string out;
  for (const std::string& n : notes) out += (out.empty() ? "" : "; ") + n;
  return out;
}

// Sets three fields, or none when there is no circle, so a script must test for the key rather
// than expect a zero radius.
void set_circle(cli::Row& row, const std::string& name, const std::optional<Circle>& c) {
  if (!c) return;
  set_polar(row, name + "_C", c->centre);
  row.set(name + "_r", c->radius);
}

// The stable side is left out together with the circle, since inside or outside means nothing
// without one.
void set_stability_circle(cli::Row& row, const char* plane, const StabilityCircle& s) {
  const std::string p = plane;
  if (!s.circle) return;
  set_polar(row, "C" + p, s.circle->centre);
  row.set("r" + p, s.circle->radius);
  row.set(p + "_stable", std::string(s.stable_inside ? "inside" : "outside"));
}

}  // namespace

// The angle is worked in radians and converted here: 0.5i gives a magnitude of 0.5 and an angle of
// 90.
void set_polar(cli::Row& row, const std::string& name, Complex c) {
  row.set(name, portable_math::abs(c));
  row.set(name + "_ang", portable_math::arg(c) * 180 / std::numbers::pi, kDegrees);
}

// F is set before the check, so that a failed row still says which frequency it stands for. After
// it, a figure the analysis lacks leaves its key out, and rows of one run may therefore hold
// different fields.
void analysis_row(cli::Row& row, double F, const std::optional<DeviceAnalysis>& analysis, const std::string& note) {
  row.set("F", F, "MHz");
  if (!analysis) {
    row.fail(note);
    return;
  }
  const DeviceAnalysis& a = *analysis;
  const Stability& s = a.stability;
  if (s.K) row.set("K", *s.K);
  row.set("Delta", portable_math::abs(s.Delta));
  if (s.mu) row.set("mu", *s.mu);
  if (s.mu_prime) row.set("mu_prime", *s.mu_prime);
  row.set("stable", std::string(s.unconditional ? "yes" : "no"));
  // Gmax has one key for three different figures, so Gmax_is must be set with it. The unilateral
  // maximum is used only when the analysis has no MAG or MSG.
  if (a.greatest) {
    row.set("Gmax", decibels(a.greatest->value), "dB");
    row.set("Gmax_is", std::string(a.greatest->stable ? "MAG" : "MSG"));
  } else if (a.unilateral_max) {
    row.set("Gmax", decibels(*a.unilateral_max), "dB");
    row.set("Gmax_is", std::string("GTU,max"));
  }
  if (a.match) {
    set_polar(row, "GS", a.match->GammaS);
    set_polar(row, "GL", a.match->GammaL);
    row.set("GT", decibels(a.match->GT), "dB");
  }
  set_stability_circle(row, "S", s.source);
  set_stability_circle(row, "L", s.load);
  if (a.merit) {
    // U stays a bare ratio while the bounds it gives are in dB; the upper bound may be missing
    // when the lower one is there.
    row.set("U", a.merit->U);
    row.set("GT_GTU_min", decibels(a.merit->low), "dB");
    if (a.merit->high) row.set("GT_GTU_max", decibels(*a.merit->high), "dB");
  }
  if (a.noise) {
    row.set("NFmin", a.noise->NFmin_dB, "dB");
    set_polar(row, "Gopt", a.noise->Gamma_opt);
    row.set("Rn", a.noise->Rn, "ohms");
  }
  // The level is part of the key, in its shortest text: a 1.5 dB noise circle has its radius under
  // NF1.5_r. Two levels with the same text would share their keys.
  for (const ValueCircle& c : a.noise_circles) set_circle(row, "NF" + number_text::shortest(c.dB), c.circle);
  for (const ValueCircle& c : a.available_circles) set_circle(row, "GA" + number_text::shortest(c.dB), c.circle);
  for (const ValueCircle& c : a.operating_circles) set_circle(row, "GP" + number_text::shortest(c.dB), c.circle);
  if (!a.notes.empty()) row.set("note", joined(a.notes));
}

}  // namespace matchchart::amp
