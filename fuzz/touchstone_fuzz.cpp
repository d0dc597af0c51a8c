// Fuzzes matchchart's Touchstone reader with whole files. A file is read or
// refused with a TouchstoneError that names it; one that is read holds what
// the rest of the program relies on: strictly increasing frequencies from 0
// up, impedances within the 32-bit arithmetic, and load points (all of a
// small file, a spread of three, one interpolated at the middle) that are
// finite floats.
//
// Input layout: byte 0 chooses the file's name (its ending decides whether
// a two-port name is refused first); the rest is the file's text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "programs/matchchart/fit/touchstone.hpp"

namespace {

using matchchart::LoadPoint;
using matchchart::TouchstoneData;
using matchchart::TouchstoneError;

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

bool within_float(double value) { return std::abs(value) <= std::numeric_limits<float>::max(); }

void check_points(const std::vector<LoadPoint>& points) {
  for (const LoadPoint& p : points)
    if (!std::isfinite(p.F) || !std::isfinite(p.Z.R) || !std::isfinite(p.Z.X)) violated("a load point is not finite");
}

void check_read(const TouchstoneData& data) {
  if (data.samples.empty()) violated("a file was read without samples");
  double previous = -1;
  for (const auto& s : data.samples) {
    if (!(s.F > previous) || !within_float(s.F)) violated("frequencies are not increasing within range");
    if (!within_float(s.Z.real()) || !within_float(s.Z.imag())) violated("an impedance beyond float range");
    previous = s.F;
  }
  auto refused_by_name = [&](const TouchstoneError& e) {
    if (std::string_view(e.what()).rfind(data.name, 0) != 0) violated("a message does not name the file");
  };
  try {
    if (data.samples.size() <= matchchart::kMostLoadPoints) check_points(matchchart::select_load_points(data, {}, 0));
  } catch (const TouchstoneError& e) {
    refused_by_name(e);
  }
  try {
    if (data.samples.size() >= 2) check_points(matchchart::select_load_points(data, {}, 3));
  } catch (const TouchstoneError& e) {
    refused_by_name(e);
  }
  try {
    double middle = (data.samples.front().F + data.samples.back().F) / 2;
    check_points(matchchart::select_load_points(data, {middle}, 0));
  } catch (const TouchstoneError& e) {
    refused_by_name(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"fuzz.s1p", "fuzz.z1p", "fuzz.ts", "fuzz", "fuzz.s2p", "fuzz.S1P"};
  const std::string name = kNames[data[0] % std::size(kNames)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    check_read(matchchart::parse_touchstone(text, name));
  } catch (const TouchstoneError& e) {
    if (std::string_view(e.what()).rfind(name, 0) != 0) violated("a refusal does not name the file");
  }
  return 0;
}
