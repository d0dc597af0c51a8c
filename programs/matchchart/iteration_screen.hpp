// The iteration screen: after a section is computed the user sees the trial
// impedance at each frequency and keeps it, prints the screen or discards it.
// Only "keep" changes the accepted impedances. print_screen_rows copies the
// characters of the top screen rows to the printer, so a printout looks like
// the screen.
#pragma once

#include <string>

#include "programs/matchchart/program.hpp"

namespace matchchart {

/// Runs the iteration screen until the section is kept (1) or discarded (3).
void iteration_screen(Program& program);

/// The printer bytes for screen rows 1 .. while row <= N + 7, columns 1..79:
/// ESC @, CR LF, each row and CR LF, then CR LF twice more. A cell with no
/// readable character is sent as a blank.
std::string screen_rows_copy(const display::Screen& screen, float N);

/// Sends screen_rows_copy to the printer.
void print_screen_rows(Program& program, float N);

}  // namespace matchchart
