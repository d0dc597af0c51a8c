// tracecalc: the planar transmission-line calculator.
#include "console/console.hpp"
#include "programs/tracecalc/command_line.hpp"
#include "programs/tracecalc/dialogue.hpp"

// Any argument after the program name selects the command line; without one the dialogue runs.
int main(int argc, char** argv) { return argc > 1 ? tracecalc::run_command_line(argc, argv) : console::run_program(tracecalc::run_dialogue); }
