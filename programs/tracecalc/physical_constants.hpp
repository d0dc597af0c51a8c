// The physical constants of tracecalc's double-precision models, in SI
// units, each written once. The dialogue's 32-bit models keep the rounded
// constants they have always stored, in their own files.
#pragma once

#include <numbers>

namespace tracecalc {

inline constexpr double kPi = std::numbers::pi;

/// Wave impedance of free space, ohms.
inline constexpr double kFreeSpaceImpedance = 376.730313668;

/// Speed of light in vacuum, m/s.
inline constexpr double kSpeedOfLight = 299792458.0;

/// Permeability of vacuum, H/m (4π·10⁻⁷).
inline constexpr double kVacuumPermeability = 4e-7 * std::numbers::pi;

}  // namespace tracecalc
