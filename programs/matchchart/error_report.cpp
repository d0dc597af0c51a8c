// A new screen line: the report starts at column 1 of the row after the
// cursor's, unless the cursor already stands at column 1.
#include "programs/matchchart/error_report.hpp"

namespace matchchart {

void write_error_report(display::Screen& screen, const display::Fault& fault) {
  if (screen.column() != 1) screen.new_line();
  screen.print_text(fault.report());
  screen.new_line();
}

}  // namespace matchchart
