// The tracecalc dialogue: the structure question, then entry loops of
// geometries and their line impedances until END.
#pragma once

namespace tracecalc {

/// Runs the whole dialogue on units 5 (answers) and 6 (output) of "CON".
void run_dialogue();

}  // namespace tracecalc
