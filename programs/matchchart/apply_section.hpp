// apply_section: the questions of one matching section, the trial impedance
// of every live point from its accepted impedance, then the iteration screen.
// The section's values are asked afresh every time; only the stub and
// transformer letters are validated.
#pragma once

#include "programs/matchchart/program.hpp"
#include "programs/matchchart/sections.hpp"

namespace matchchart {

/// The section menu's choice 1..13.
void apply_section(Program& program, SectionKind kind);

/// The section's title as its screen shows it: "ADD SERIES CAPACITOR".
const char* section_title(SectionKind kind);

}  // namespace matchchart
