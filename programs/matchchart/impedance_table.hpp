// The impedance table that the load entry and the iteration screen show and
// the design record keeps: a heading, then one row per live point with the
// frequency and an impedance (the accepted one or the trial one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "programs/matchchart/display/screen.hpp"
#include "programs/matchchart/working_table.hpp"

namespace matchchart {

inline constexpr std::string_view kImpedanceHeading =
    "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)";

enum class TableImpedance { Accepted, Trial };

/// One row: the frequency through "    #####.###", the resistance and the
/// reactance through "       #####.###" each. The three are written one by
/// one, so that a field too wide for its picture wraps as it would alone.
struct ImpedanceRow {
  std::string frequency;
  std::string R;
  std::string X;

  std::string text() const { return frequency + R + X; }
};

/// The rows of points 1..N.
std::vector<ImpedanceRow> impedance_rows(const WorkingTable& points, float N, TableImpedance which);

/// Writes the heading at the cursor, leaves the row below it empty and
/// writes the rows from column 1 of the row after, each ended by a new line.
void write_impedance_table(display::Screen& screen, const WorkingTable& points, float N,
                           TableImpedance which);

}  // namespace matchchart
