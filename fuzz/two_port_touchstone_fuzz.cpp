// Fuzzes the two-port Touchstone reader with whole files. A file is read or
// refused with a FileFault that names it; one that is read holds what the
// amplifier relies on: strictly increasing frequencies from 0 up in both the
// network and the noise data, finite S-parameters at every sample, passive
// Gamma_opt and Rn of 0 or more; interpolation at the middle of the range
// gives a finite value or none, and the amplifier's figures of it never
// crash.
//
// Input layout: byte 0 chooses the file's name (its ending decides whether
// a name of another port count is refused first); the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "programs/matchchart/amp/amplifier_figures.hpp"
#include "programs/matchchart/touchstone/interpolation.hpp"
#include "programs/matchchart/touchstone/network_file.hpp"

namespace {

namespace ts = matchchart::touchstone;

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

void check_read(const ts::NetworkFile& file) {
  if (file.samples.empty()) violated("a file was read without samples");
  double previous = -1;
  for (const ts::NetworkSample& s : file.samples) {
    if (!(s.F > previous) || !std::isfinite(s.F)) violated("frequencies are not increasing");
    if (!ts::is_finite(ts::scattering_of(file, s))) violated("a sample without finite S-parameters");
    previous = s.F;
  }
  previous = -1;
  for (const ts::NoiseSample& n : file.noise) {
    if (!(n.F > previous)) violated("noise frequencies are not increasing");
    if (!(portable_math::abs(n.Gamma_opt) < 1) || !(n.Rn >= 0) || !(n.NFmin_dB >= 0)) violated("noise out of range");
    previous = n.F;
  }
  const double middle = (file.samples.front().F + file.samples.back().F) / 2;
  for (double Z0 : {50.0, 75.0}) {
    std::optional<ts::TwoPortMatrix> S = ts::s_parameters_at(file, middle, Z0);
    if (S && !ts::is_finite(*S)) violated("an interpolated S-parameter is not finite");
    if (S) {
      matchchart::amp::Stability st = matchchart::amp::stability_of(*S);
      (void)matchchart::amp::conjugate_match(*S, st);
      (void)matchchart::amp::available_gain_circle(*S, 10);
    }
    if (!file.noise.empty()) (void)ts::noise_parameters_at(file, file.noise.front().F, Z0);
  }
  if (!ts::range_note(file, middle).empty()) violated("the middle of the range is beyond it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"fuzz.s2p", "fuzz.ts", "fuzz", "fuzz.S2P", "fuzz.s1p"};
  const std::string name = kNames[data[0] % std::size(kNames)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    check_read(ts::parse_two_port(text, name));
  } catch (const ts::FileFault& e) {
    if (std::string_view(e.what()).rfind(name, 0) != 0) violated("a refusal does not name the file");
  }
  return 0;
}
