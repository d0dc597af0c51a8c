// Synthesis: the geometry that gives a target impedance, solved on the same
// line models the analysis uses, so analysing the answer gives back the
// target (within 0.005 ohm for one line, 0.01 ohm for each of Zoe and Zoo).
// The search runs over a ratio of the unknown length to a given one from
// 0.01 to 100 on a logarithmic scale (W/H, S/H, or S/W and W/S for the
// coplanar lines). A target no geometry in that range reaches throws
// Unreachable, whose message says what range was searched and what it gives.
#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

#include "programs/tracecalc/cohn_stripline.hpp"
#include "programs/tracecalc/coplanar.hpp"
#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/wheeler_stripline.hpp"

namespace tracecalc {

class Unreachable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr double kSingleTolerance = 0.005;   ///< ohms
inline constexpr double kCoupledTolerance = 0.01;   ///< ohms, for Zoe and for Zoo
inline constexpr double kLowestRatio = 0.01;
inline constexpr double kHighestRatio = 100.0;

// The dialogue's 32-bit models. H is the height as the dialogue asks for it
// (stripline: the ground-plane spacing). Non-positive H, er or targets, and
// Zoe not above Zoo, throw std::domain_error.

struct MicrostripDesign {
  Real W;
  MicrostripLine line;  ///< the achieved figures
};
MicrostripDesign synthesize_microstrip(Real Zo, Real H, Real er);

struct StriplineDesign {
  Real W;
  Real Y;  ///< achieved admittance, mhos
};
StriplineDesign synthesize_stripline(Real Zo, Real H, Real er);

/// The gap of two coplanar strips, both of width Wa.
struct CoplanarDesign {
  Real S;
  CoplanarLine line;
};
CoplanarDesign synthesize_coplanar_gap(Real Zo, Real Wa, Real er);

/// A symmetric pair: width W of each strip and gap S.
struct MicrostripPairDesign {
  Real W;
  Real S;
  CoupledModes modes;  ///< Zpa is Zoo, Zca is Zoe, ep is efo, ec is efe
};
MicrostripPairDesign synthesize_microstrip_pair(Real Zoe, Real Zoo, Real H, Real er);

struct StriplinePairDesign {
  Real W;
  Real S;
  StriplineCoupled pair;
};
StriplinePairDesign synthesize_stripline_pair(Real Zoe, Real Zoo, Real H, Real er);

// The double-precision models.

struct HjDesign {
  double W;
  HjMicrostrip line;
};
HjDesign synthesize_hj_microstrip(double Zo, double H, double t, double er);

/// A stripline of thickness t between planes H apart (Wheeler's model).
struct WheelerDesign {
  double W;
  double Zo;  ///< achieved, ohms
};
WheelerDesign synthesize_wheeler_stripline(double Zo, double H, double t, double er);

/// A thin strip between planes H apart on Cohn's exact form.
WheelerDesign synthesize_cohn_stripline(double Zo, double H, double er);

struct CpwDesign {
  double W;
  double S;
  CoplanarWaveguide line;
};
/// The centre strip for a given gap (W/S from 0.01 to 100).
CpwDesign synthesize_cpw_width(double Zo, double S, double H, double er, bool grounded);
/// The gap for a given centre strip (S/W from 0.01 to 100).
CpwDesign synthesize_cpw_gap(double Zo, double W, double H, double er, bool grounded);
/// The same for metal of thickness t (coplanar_waveguide_with_thickness).
CpwDesign synthesize_cpw_width(double Zo, double S, double H, double t, double er, bool grounded);
CpwDesign synthesize_cpw_gap(double Zo, double W, double H, double t, double er, bool grounded);

// Symmetric pairs on any model: a differential impedance Zdiff = 2·Zoo is
// met within kSingleTolerance, as a single line's Zo is; with a common-mode
// Zcm = Zoe/2 both are (Zoe then within kCoupledTolerance). The model may
// throw std::domain_error or an arithmetic failure where it cannot compute.

/// Zoe and Zoo (ohms) of a symmetric pair of strips W at gap S.
using PairImpedanceModel = std::function<std::pair<double, double>(double W, double S)>;

struct PairGeometry {
  double W;
  double S;
};

/// W and S (each H times 0.01 to 100) for the targets Zoe and Zoo.
PairGeometry synthesize_pair(double Zoe, double Zoo, double H, const PairImpedanceModel& model);

/// The strip width for Zdiff at the gap S.
double synthesize_pair_width(double Zdiff, double S, double H, const PairImpedanceModel& model);

/// The gap for Zdiff with strips of width W.
double synthesize_pair_gap(double Zdiff, double W, double H, const PairImpedanceModel& model);

}  // namespace tracecalc
