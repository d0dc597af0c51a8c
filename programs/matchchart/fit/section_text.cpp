// Values keep the dialogue's own unit first (uH, pF, ohms, inches), as the
// user types them, and then the same value in SI form when that reads
// differently.
#include "programs/matchchart/fit/section_text.hpp"

#include <cmath>
#include <cstdio>

namespace matchchart {
namespace {

/// One value: "L = 0.00365873 uH = 3.65873 nH".
std::string value_text(SectionParameter q, float stored) {
  // The length goes through exact_length before anything is printed, so the inches and the
  // millimetres below both come from the same double.
  const double value = q == SectionParameter::len ? exact_length(stored) : stored;
  std::string plain = general(value) + (*parameter_unit(q) ? std::string(" ") + parameter_unit(q) : "");
  std::string si;
  // L is held in uH, so 0.00365873 becomes 3.65873e-9 H and prints as "3.65873 nH". A parameter
  // that matches none of these tests leaves si empty and shows its plain value alone.
  if (q == SectionParameter::L) si = si_text(value * 1e-6, "H");
  if (q == SectionParameter::C) si = si_text(value * 1e-12, "F");
  if (q == SectionParameter::R || q == SectionParameter::Zl) si = si_text(value, "ohms");
  if (q == SectionParameter::len) si = general(value * 25.4) + " mm";
  std::string text = std::string(parameter_name(q)) + " = " + plain;
  if (!si.empty() && si != plain) text += " = " + si;
  return text;
}

}  // namespace

std::string general(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string si_text(double value, const char* unit) {
  static constexpr struct {
    double scale;
    const char* prefix;
  } kPrefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"},
                   {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  double size = std::abs(value);
  // Scales must stay in descending order, because the first match wins. The factor just under 1
  // allows for six-digit rounding: 999.9999 would print as "1000", so it already takes "k" and
  // prints as "1 k".
  for (const auto& p : kPrefixes)
    if (size >= p.scale * 0.9999995) return general(value / p.scale) + " " + p.prefix + unit;
  // Zero and sizes below the femto threshold end here, so 0 H reads "0 fH".
  return general(value / 1e-15) + " f" + unit;
}

std::string section_text(const NetworkSection& s) {
  std::string text;
  for (SectionParameter q : section_parameters(s.kind)) text += (text.empty() ? "" : ", ") + value_text(q, parameter_value(s.values, q));
  // Any stub value other than 'O' reads as shorted.
  if (s.kind == SectionKind::ShuntLine) text += s.values.stub == 'O' ? ", open stub" : ", shorted stub";
  return text;
}

std::string section_label(const NetworkSection& s) {
  std::string text = section_name(s.kind);
  // Only the free parameters are listed here, whereas section_text goes through
  // section_parameters.
  for (SectionParameter q : free_parameters(s.kind)) {
    float v = parameter_value(s.values, q);
    char value[48];
    switch (q) {
      case SectionParameter::L: text += " " + si_text(v * 1e-6, "H"); break;
      case SectionParameter::C: text += " " + si_text(v * 1e-12, "F"); break;
      case SectionParameter::R: text += " " + si_text(v, "ohms"); break;
      case SectionParameter::len: std::snprintf(value, sizeof value, " %.4g in", exact_length(v)); text += value; break;
      case SectionParameter::n: std::snprintf(value, sizeof value, " n = %.4g", static_cast<double>(v)); text += value; break;
      // Other parameters add nothing, so a new free parameter stays out of the legend until it has
      // a case here.
      default: break;
    }
  }
  return text;
}

}  // namespace matchchart
