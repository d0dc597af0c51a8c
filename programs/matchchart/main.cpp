// matchchart: designs an impedance-matching network for a load known at up
// to ten frequencies, with a Smith chart in display mode 2.
#include "programs/matchchart/dialogue.hpp"

int main() { return matchchart::run_dialogue(); }
