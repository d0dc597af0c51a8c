// carmix: intermodulation products of seven carriers inside a frequency
// window, listed on the console and in CARMIX.OUT.
#include "console/console.hpp"
#include "programs/carmix/command_line.hpp"
#include "programs/carmix/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? carmix::run_command_line(argc, argv) : console::run_program(carmix::run_dialogue); }
