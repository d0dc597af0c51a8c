// The qpoint dialogue: the supply and bias device once, then the RF gain
// and resistors again and again until "N" or a zero resistor.
#pragma once

namespace qpoint {

/// Runs the whole dialogue on units 5 (answers) and 6 (output) of "CON".
void run_dialogue();

}  // namespace qpoint
