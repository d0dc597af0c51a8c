// The lossnet dialogue: two impedances in, the minimum loss out, a loss
// range in, the pi-pad table out, then the end of the run. One pass only.
#pragma once

namespace lossnet {

/// Runs the whole dialogue on units 5 (answers) and 6 (output) of "CON".
void run_dialogue();

}  // namespace lossnet
