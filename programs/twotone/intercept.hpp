// The two-tone relations of a third-order amplifier: intercept point,
// compression estimate, input levels and the two what-ifs. All in checked
// 32-bit reals, evaluated in the order written, so an overflow is raised
// rather than carried on as an infinity.
#pragma once

#include "console/checked_real.hpp"

namespace twotone {

using console::Real;

/// Products down is always held as a magnitude: -60 means 60 dB down.
Real products_down_magnitude(Real entered);

/// Extrapolated output intercept: (2.0 x tone level + products down) / 2.0.
Real intercept_point(Real tone_level, Real products_down);

/// Two-tone 1 dB gain compression estimate: intercept - 14.4.
Real compression_level(Real intercept);

/// The two-tone level at the input for an output level: level - gain.
Real input_level(Real output_level, Real gain);

/// True when the output level lies more than 1 dB below the compression
/// estimate (compression - 1.0 > level, strictly); only then is the input
/// level meaningful.
bool clearly_below_compression(Real compression, Real output_level);

/// First what-if: the tone level at which the products lie the given
/// magnitude down, (2.0 x intercept - products down) / 2.0.
Real level_for_products_down(Real intercept, Real products_down);

/// Second what-if: the products down at a required output level,
/// 2.0 x intercept - 2.0 x required level.
Real products_down_at_level(Real intercept, Real required_level);

/// At or beyond the intercept point (products down <= 0) the figure has no
/// meaning.
bool beyond_intercept(Real products_down);

}  // namespace twotone
