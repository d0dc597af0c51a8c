// Numbers are written in the shortest text that reads back to the same
// double, so a file read back gives the values computed; MA angles are in
// degrees. Frequencies are in MHz, the unit the program works in. A figure
// that is not finite (a network that passes nothing at some frequency, as a
// series capacitor of 0 would) is refused rather than written as "inf".
#include "programs/matchchart/fit/touchstone_writer.hpp"

#include <cmath>
#include <stdexcept>
#include <numbers>

#include "portable_math/elementary.hpp"
#include "number_text/number_text.hpp"

namespace matchchart {
namespace {

std::string shortest(double value) { return number_text::shortest(value); }

std::string pair(Complex value, TouchstoneNumbers numbers, double F) {
  if (!std::isfinite(value.real()) || !std::isfinite(value.imag()))
    throw std::runtime_error("the network has no finite scattering parameters at " + shortest(F) + " MHz");
  if (numbers == TouchstoneNumbers::RI) return shortest(value.real()) + " " + shortest(value.imag());
  double degrees = portable_math::arg(value) * 180 / std::numbers::pi;
  return shortest(portable_math::abs(value)) + " " + shortest(degrees);
}

std::string header(const std::vector<std::string>& comments, TouchstoneNumbers numbers, double Z0) {
  std::string out;
  for (const std::string& c : comments) out += "! " + c + "\n";
  out += std::string("# MHz S ") + (numbers == TouchstoneNumbers::RI ? "RI" : "MA") + " R " + shortest(Z0) + "\n";
  return out;
}

}  // namespace

std::string s2p_text(const Network& network, const std::vector<double>& frequencies, double Z0, PartQ q,
                     TouchstoneNumbers numbers, const std::vector<std::string>& comments) {
  std::string out = header(comments, numbers, Z0);
  for (double F : frequencies) {
    Scattering s = scattering_of(network_matrix(network, F, q), Z0);
    out += shortest(F) + " " + pair(s.S11, numbers, F) + " " + pair(s.S21, numbers, F) + " " +
           pair(s.S12, numbers, F) + " " + pair(s.S22, numbers, F) + "\n";
  }
  return out;
}

std::string s1p_text(const Network& network, const std::vector<LoadSample>& load, double Z0, PartQ q,
                     TouchstoneNumbers numbers, const std::vector<std::string>& comments) {
  std::string out = header(comments, numbers, Z0);
  for (const LoadSample& p : load) {
    Complex Z = input_impedance(network_matrix(network, p.F, q), p.Z);
    out += shortest(p.F) + " " + pair(reflection_of(Z, Z0), numbers, p.F) + "\n";
  }
  return out;
}

}  // namespace matchchart
