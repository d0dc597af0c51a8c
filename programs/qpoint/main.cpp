// qpoint: the operating point of an RF NPN stage biased by an active PNP
// device, recomputed for other RF gains and resistors on request.
#include "console/console.hpp"
#include "programs/qpoint/dialogue.hpp"

int main() { return console::run_program(qpoint::run_dialogue); }
