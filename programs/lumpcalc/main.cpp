// lumpcalc: a command loop for lumped elements: reactances, resonance, loss
// resistances from Q and series/parallel conversion. The console layer runs
// the dialogue and ends the run at EX or after a failure report.
#include "console/console.hpp"
#include "programs/lumpcalc/dialogue.hpp"

int main() { return console::run_program(lumpcalc::run_dialogue); }
