// twotone: the third-order intercept point, a compression estimate and two
// what-ifs from one two-tone measurement. The console layer runs the
// dialogue and ends the run, after a failure report if one occurs.
#include "console/console.hpp"
#include "programs/twotone/dialogue.hpp"

int main() { return console::run_program(twotone::run_dialogue); }
