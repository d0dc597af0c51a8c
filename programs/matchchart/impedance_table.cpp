// The rows are built as text first, so the screen and the design record show
// the same digits.
#include "programs/matchchart/impedance_table.hpp"

#include "programs/matchchart/display/number_format.hpp"

namespace matchchart {

// Points are numbered from 1, so element 0 of the table is not read and the rows come out in point
// order; a count of 0 gives no rows. Each picture begins with blanks, which lets the three texts
// follow one another without separators.
std::vector<ImpedanceRow> impedance_rows(const WorkingTable& points, float N, TableImpedance which) {
  std::vector<ImpedanceRow> rows;
  for (int i = 1; i <= live_points(N); ++i) {
    const FrequencyPoint& p = points[static_cast<std::size_t>(i)];
    // Only the two impedance columns depend on the choice; the frequency is the same for both.
    const bool trial = which == TableImpedance::Trial;
    rows.push_back({display::format_using("    #####.###", p.frequency),
                    display::format_using("       #####.###", trial ? p.Rt : p.R),
                    display::format_using("       #####.###", trial ? p.Xt : p.X)});
  }
  return rows;
}

void write_impedance_table(display::Screen& screen, const WorkingTable& points, float N,
                           TableImpedance which) {
  screen.print_text(kImpedanceHeading);
  screen.new_line();
  screen.new_line();
  for (const ImpedanceRow& row : impedance_rows(points, N, which)) {
    screen.print_text(row.frequency);
    screen.print_text(row.R);
    screen.print_text(row.X);
    screen.new_line();
  }
}

}  // namespace matchchart
