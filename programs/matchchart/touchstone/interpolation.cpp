// The magnitude and phase of a value are its own: the interpolated value of
// two with the same magnitude keeps it (a lossless line stays lossless
// between samples), which interpolating real and imaginary parts does not.
#include "programs/matchchart/touchstone/interpolation.hpp"

#include <algorithm>
#include <numbers>

#include "portable_math/elementary.hpp"

namespace matchchart::touchstone {
namespace {

/// The neighbours of F and how far between them it lies; none outside.
template <typename Sample>
std::optional<std::pair<std::size_t, double>> bracket(const std::vector<Sample>& samples, double F) {
  if (samples.empty() || !(F >= samples.front().F && F <= samples.back().F)) return std::nullopt;
  auto above = std::lower_bound(samples.begin(), samples.end(), F, [](const Sample& s, double f) { return s.F < f; });
  std::size_t k = static_cast<std::size_t>(above - samples.begin());
  if (above->F == F) return std::pair{k, 0.0};
  return std::pair{k - 1, (F - samples[k - 1].F) / (samples[k].F - samples[k - 1].F)};
}

std::string range_text(double low, double high) {
  return message_number(low) + " to " + message_number(high) + " MHz";
}

}  // namespace

Complex interpolate_polar(Complex a, Complex b, double t) {
  if (t == 0) return a;
  const double ma = portable_math::abs(a), mb = portable_math::abs(b);
  const double pa = portable_math::arg(a);
  double step = portable_math::arg(b) - pa;
  if (step > std::numbers::pi) step -= 2 * std::numbers::pi;
  if (step <= -std::numbers::pi) step += 2 * std::numbers::pi;
  // A zero has no phase: the other value's phase is kept.
  if (ma == 0) return portable_math::polar(mb * t, portable_math::arg(b));
  if (mb == 0) return portable_math::polar(ma * (1 - t), pa);
  return portable_math::polar(ma + (mb - ma) * t, pa + step * t);
}

std::optional<TwoPortMatrix> s_parameters_at(const NetworkFile& file, double F, double Z0) {
  auto at = bracket(file.samples, F);
  if (!at) return std::nullopt;
  auto [k, t] = *at;
  TwoPortMatrix S = scattering_of(file, file.samples[k]);
  if (t != 0) {
    TwoPortMatrix next = scattering_of(file, file.samples[k + 1]);
    S = {interpolate_polar(S.p11, next.p11, t), interpolate_polar(S.p12, next.p12, t),
         interpolate_polar(S.p21, next.p21, t), interpolate_polar(S.p22, next.p22, t)};
  }
  return renormalise(S, {file.reference[0], file.reference[1]}, {Z0, Z0});
}

std::optional<NoiseParameters> noise_parameters_at(const NetworkFile& file, double F, double Z0) {
  auto at = bracket(file.noise, F);
  if (!at) return std::nullopt;
  auto [k, t] = *at;
  const NoiseSample& a = file.noise[k];
  NoiseParameters p{a.NFmin_dB, a.Gamma_opt, a.Rn};
  if (t != 0) {
    const NoiseSample& b = file.noise[k + 1];
    p.NFmin_dB = a.NFmin_dB + (b.NFmin_dB - a.NFmin_dB) * t;
    p.Gamma_opt = interpolate_polar(a.Gamma_opt, b.Gamma_opt, t);
    p.Rn = a.Rn + (b.Rn - a.Rn) * t;
  }
  // The source's reflection against Z0 instead of the reference R.
  const double g = (Z0 - file.reference[0]) / (Z0 + file.reference[0]);
  p.Gamma_opt = (p.Gamma_opt - g) / (1.0 - g * p.Gamma_opt);
  return p;
}

std::string range_note(const NetworkFile& file, double F) {
  if (bracket(file.samples, F)) return "";
  return message_number(F) + " MHz is beyond the file's range, " +
         range_text(file.samples.front().F, file.samples.back().F) + "; not extrapolated";
}

std::string noise_range_note(const NetworkFile& file, double F) {
  if (file.noise.empty()) return "the file has no noise data";
  if (bracket(file.noise, F)) return "";
  return message_number(F) + " MHz is beyond the noise data's range, " +
         range_text(file.noise.front().F, file.noise.back().F) + "; no noise figures";
}

}  // namespace matchchart::touchstone
