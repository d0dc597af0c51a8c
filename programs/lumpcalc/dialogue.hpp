// The lumpcalc dialogue: the banner, the CAPS LOCK pause and the command
// loop, which only the EX command (or a failure) ends.
#pragma once

namespace lumpcalc {

/// Runs the banner and the command loop; returns only by the end of the run.
void run_dialogue();

}  // namespace lumpcalc
