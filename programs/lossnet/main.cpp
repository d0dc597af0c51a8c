// lossnet: the minimum loss of a resistive pad between two impedances and
// a table of pi-pad resistors over a range of losses.
#include "console/console.hpp"
#include "programs/lossnet/dialogue.hpp"

int main() { return console::run_program(lossnet::run_dialogue); }
