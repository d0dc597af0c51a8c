// matchchart: designs an impedance-matching network for a load known at up
// to ten frequencies, with a Smith chart in display mode 2.
#include "programs/matchchart/amp/command_line.hpp"
#include "programs/matchchart/dialogue.hpp"
#include "safe_file/temporaries.hpp"

int main(int argc, char** argv) { safe_file::ignore_file_size_signal(); return argc > 1 ? matchchart::amp::run_matchchart_command_line(argc, argv) : matchchart::run_dialogue(); }
