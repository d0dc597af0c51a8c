// The rise of a microstrip's effective permittivity with frequency after
// Kirschning and Jansen (1982), from the quasi-static Hammerstad-Jensen
// values. It needs the frequency-height product fn in GHz·mm and holds up
// to fn of about 25 GHz·mm. The impedance is left quasi-static: published
// frequency-dependent impedances disagree by several per cent at 10 GHz.
#pragma once

#include <string>
#include <vector>

#include "programs/tracecalc/hammerstad_jensen.hpp"

namespace tracecalc {

/// Effective permittivity at fn = f·h (GHz·mm), from the width ratio ur and
/// the quasi-static eff that hj_microstrip gave, and er.
Real64 kj_effective_permittivity(Real64 fn, Real64 ur, Real64 eff, Real64 er);

/// Warnings for fn outside the model's range (empty inside).
std::vector<std::string> kj_validity_notes(Real64 fn);

}  // namespace tracecalc
