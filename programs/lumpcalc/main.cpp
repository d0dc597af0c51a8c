// lumpcalc: a command loop for lumped elements: reactances, resonance, loss
// resistances from Q and series/parallel conversion. The console layer runs
// the dialogue and ends the run at EX or after a failure report; with
// arguments the command line answers one question (or a sweep of them).
#include "console/console.hpp"
#include "programs/lumpcalc/command_line.hpp"
#include "programs/lumpcalc/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? lumpcalc::run_command_line(argc, argv) : console::run_program(lumpcalc::run_dialogue); }
