// The iteration screen: the trial impedance at each frequency, kept (the
// only choice that changes the accepted impedances), printed or discarded.
// print_screen_rows sends the characters of the top screen rows to the
// printer, so a printout looks like the screen.
#pragma once

#include <string>
#include <string_view>

#include "programs/matchchart/program.hpp"

namespace matchchart {

/// Runs the iteration screen until the section is kept (1) or discarded (3);
/// `section` (its kind and values) goes on the design record either way.
void iteration_screen(Program& program, std::string_view section);

/// The printer bytes for screen rows 1 .. while row <= N + 7, columns 1..79:
/// ESC @, CR LF, each row and CR LF, then CR LF twice more. A cell with no
/// readable character is sent as a blank.
std::string screen_rows_copy(const display::Screen& screen, float N);

/// Sends screen_rows_copy to the printer.
void print_screen_rows(Program& program, float N);

}  // namespace matchchart
