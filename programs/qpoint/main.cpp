// qpoint: the operating point of an RF NPN stage biased by an active PNP
// device, recomputed for other RF gains and resistors on request; with
// arguments, the command line computes it for the values given.
#include "console/console.hpp"
#include "programs/qpoint/command_line.hpp"
#include "programs/qpoint/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? qpoint::run_command_line(argc, argv) : console::run_program(qpoint::run_dialogue); }
