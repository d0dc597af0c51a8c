// lossnet: the minimum loss of a resistive pad between two impedances and
// a table of pi-pad resistors over a range of losses.
#include "console/console.hpp"
#include "programs/lossnet/command_line.hpp"
#include "programs/lossnet/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? lossnet::run_command_line(argc, argv) : console::run_program(lossnet::run_dialogue); }
