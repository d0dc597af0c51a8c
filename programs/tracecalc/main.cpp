// tracecalc: the planar transmission-line calculator.
#include "console/console.hpp"
#include "programs/tracecalc/dialogue.hpp"

int main() { return console::run_program(tracecalc::run_dialogue); }
