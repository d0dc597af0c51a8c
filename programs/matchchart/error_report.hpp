// The error report on the screen: the fault's one-line report on a new
// screen line, so that the last screen shows why the program ended.
#pragma once

#include "programs/matchchart/display/fault.hpp"
#include "programs/matchchart/display/screen.hpp"

namespace matchchart {

void write_error_report(display::Screen& screen, const display::Fault& fault);

}  // namespace matchchart
