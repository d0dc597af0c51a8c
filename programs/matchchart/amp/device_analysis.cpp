// Notes say what a figure's absence means: a circle that does not exist
// (a gain above the greatest, a noise figure below NFmin), a stability
// boundary that is a straight line, noise data that does not reach.
#include "programs/matchchart/amp/device_analysis.hpp"

#include "programs/matchchart/touchstone/interpolation.hpp"

namespace matchchart::amp {
namespace {

std::string dB_text(double dB) { return touchstone::message_number(dB) + " dB"; }

}  // namespace

// Every figure below is worked from a.S, already against Z0, and the stability comes first because
// the greatest gain and the conjugate match take it as input. A figure that cannot be had leaves
// its optional empty and the rest still stand; only the two early returns give no analysis at all.
std::optional<DeviceAnalysis> analyse_device(const touchstone::NetworkFile& file, double F, double Z0,
                                             const CircleRequest& circles, std::string& note) {
  // The range is settled before any interpolation. This also clears whatever the caller's note
  // held, so it is empty after a successful return.
  note = touchstone::range_note(file, F);
  if (!note.empty()) return std::nullopt;
  std::optional<TwoPortMatrix> S = touchstone::s_parameters_at(file, F, Z0);
  if (!S) {
    note = "the S-parameters at " + touchstone::message_number(F) + " MHz cannot be referred to Z0";
    return std::nullopt;
  }
  DeviceAnalysis a;
  a.F = F;
  a.S = *S;
  a.stability = stability_of(a.S);
  a.greatest = greatest_gain(a.S, a.stability);
  if (!a.greatest) a.unilateral_max = unilateral_gain_max(a.S);
  a.match = conjugate_match(a.S, a.stability);
  a.merit = unilateral_merit(a.S);
  if (!a.stability.unconditional) a.notes.push_back("potentially unstable: no simultaneous conjugate match");
  if (a.stability.unilateral) {
    a.notes.push_back("S12 S21 = 0: neither port's reflection depends on the other's termination");
  } else {
    // A missing circle is read as a straight line only where S12 S21 is not 0; otherwise the note
    // above stands alone.
    if (!a.stability.source.circle) a.notes.push_back("the source stability boundary is a straight line");
    if (!a.stability.load.circle) a.notes.push_back("the load stability boundary is a straight line");
  }
  a.noise = touchstone::noise_parameters_at(file, F, Z0);
  // Missing noise data is noted only when noise circles were asked for. The list of noise circles
  // then stays empty, so it may be shorter than nf_dB.
  if (!a.noise && !circles.nf_dB.empty()) a.notes.push_back(touchstone::noise_range_note(file, F));
  if (a.noise) {
    for (double dB : circles.nf_dB) {
      a.noise_circles.push_back({dB, noise_circle(*a.noise, Z0, ratio_of_decibels(dB))});
      if (!a.noise_circles.back().circle) a.notes.push_back("no noise circle of " + dB_text(dB) + ": below NFmin");
    }
  }
  // Gain circles need no noise data. A value without a circle still gets its entry, which keeps
  // the list in step with the request.
  for (double dB : circles.ga_dB) {
    a.available_circles.push_back({dB, available_gain_circle(a.S, ratio_of_decibels(dB))});
    if (!a.available_circles.back().circle) a.notes.push_back("no source gives GA = " + dB_text(dB));
  }
  for (double dB : circles.gp_dB) {
    a.operating_circles.push_back({dB, operating_gain_circle(a.S, ratio_of_decibels(dB))});
    if (!a.operating_circles.back().circle) a.notes.push_back("no load gives GP = " + dB_text(dB));
  }
  return a;
}

}  // namespace matchchart::amp
