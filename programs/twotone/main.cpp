// twotone: the third-order intercept point, a compression estimate and two
// what-ifs from one two-tone measurement. The console layer runs the
// dialogue and ends the run, after a failure report if one occurs; with
// arguments the command line gives the same figures as rows.
#include "console/console.hpp"
#include "programs/twotone/command_line.hpp"
#include "programs/twotone/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? twotone::run_command_line(argc, argv) : console::run_program(twotone::run_dialogue); }
