// All four follow from the phase velocity c/sqrt(ef); the delay does not
// need the frequency.
#include "programs/tracecalc/line_length.hpp"

#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

Real64 guided_wavelength(Real64 f, Real64 ef) { return kSpeedOfLight / (f * console::sqrt(ef)); }

Real64 electrical_degrees(Real64 length, Real64 wavelength) { return 360.0 * length / wavelength; }

Real64 line_delay(Real64 length, Real64 ef) { return length * console::sqrt(ef) / kSpeedOfLight; }

Real64 length_for_degrees(Real64 degrees, Real64 wavelength) { return degrees / 360.0 * wavelength; }

}  // namespace tracecalc
