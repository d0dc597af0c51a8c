// The thirteen kinds of matching section and the arithmetic by which each
// turns the accepted impedance at one frequency into the trial impedance.
// Sections sit at the source side of what is built: series elements in
// series, shunt elements across, lines and transformers in between.
#pragma once

namespace matchchart {

enum class SectionKind : int {
  SeriesC = 1,
  SeriesL = 2,
  SeriesTunedSeriesLC = 3,
  SeriesTunedParallelLC = 4,
  SeriesLine = 5,
  ShuntC = 6,
  ShuntL = 7,
  ShuntTunedSeriesLC = 8,
  ShuntTunedParallelLC = 9,
  ShuntLine = 10,
  Transformer = 11,
  SeriesR = 12,
  ShuntR = 13,
};

/// The values a section asks for; each kind reads only its own.
struct SectionValues {
  float C = 0;       ///< pF
  float L = 0;       ///< uH
  float Zl = 0;      ///< line impedance, ohms
  float v = 0;       ///< velocity factor
  float length = 0;  ///< line length, inches
  float R = 0;       ///< series or shunt resistance, ohms
  float n = 0;       ///< impedance ratio, already inverted for a step down
  char stub = 'S';   ///< shunt line: 'O' open or 'S' shorted
};

struct Impedance {
  float R = 0;
  float X = 0;
};

/// The trial impedance of the section on `accepted` at `f` MHz. Raises the
/// arithmetic faults (division by zero, overflow, invalid operation).
Impedance apply_section_at(SectionKind kind, const SectionValues& values, float f,
                           Impedance accepted);

}  // namespace matchchart
