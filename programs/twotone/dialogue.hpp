// The twotone dialogue: the banners, the three questions, the results and
// the two what-ifs, in one pass on the terminal channel.
#pragma once

namespace twotone {

/// Runs the whole dialogue once; the console layer ends the run after it.
void run_dialogue();

}  // namespace twotone
