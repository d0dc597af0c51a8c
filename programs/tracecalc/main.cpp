// tracecalc: the planar transmission-line calculator.
#include "console/console.hpp"
#include "programs/tracecalc/command_line.hpp"
#include "programs/tracecalc/dialogue.hpp"
#include "safe_file/temporaries.hpp"

// Ignores the file-size signal first, then runs the command line if any argument is given,
// otherwise the dialogue.
int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? tracecalc::run_command_line(argc, argv) : console::run_program(tracecalc::run_dialogue); }
