// Angles are written in degrees from the exact atan2 of each value, so that
// a reader of the MA file gets the value back to a few units in the last
// place; RI files round-trip exactly.
#include "programs/matchchart/touchstone/two_port_writer.hpp"

#include <numbers>

#include "number_text/number_text.hpp"
#include "portable_math/complex.hpp"

namespace matchchart::touchstone {

std::string two_port_text(const std::vector<WrittenSample>& samples, double Z0, WrittenNumbers numbers,
                          const std::vector<std::string>& comments) {
  std::string out;
  for (const std::string& comment : comments) out += "! " + comment + "\n";
  out += std::string("# MHz S ") + (numbers == WrittenNumbers::RI ? "RI" : "MA") + " R " +
         number_text::shortest(Z0) + "\n";
  for (const WrittenSample& s : samples) {
    out += number_text::shortest(s.F);
    for (Complex c : {s.S.p11, s.S.p21, s.S.p12, s.S.p22}) {
      if (numbers == WrittenNumbers::RI) {
        out += " " + number_text::shortest(c.real()) + " " + number_text::shortest(c.imag());
      } else {
        out += " " + number_text::shortest(portable_math::abs(c)) + " " +
               number_text::shortest(portable_math::arg(c) * 180 / std::numbers::pi);
      }
    }
    out += "\n";
  }
  return out;
}

}  // namespace matchchart::touchstone
