// carmix: intermodulation products of seven carriers inside a frequency
// window, listed on the console and in CARMIX.OUT.
#include "console/console.hpp"
#include "programs/carmix/dialogue.hpp"

int main() { return console::run_program(carmix::run_dialogue); }
