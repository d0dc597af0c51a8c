// The section's title stands on row 1 and its questions on the rows below;
// the stub question is written at row 4, column 40, beside the length. A
// transformer direction other than U or D starts the section over.
#include "programs/matchchart/apply_section.hpp"

#include <string>

#include "programs/matchchart/arithmetic.hpp"
#include "programs/matchchart/iteration_screen.hpp"

namespace matchchart {

// Puts one matching section on trial: the chosen kind sets the screen title, the questions asked
// and the formula applied. The typed values go two ways, as numbers into SectionValues for the
// arithmetic and as text into SectionEntry for the design record. Each live frequency point then
// gets its trial impedance Rt, Xt worked out from R, X, which stay unchanged here, and the
// iteration screen takes over with the record text. The titles serve both screen and record, so
// each must keep its four-character "ADD " prefix, which the record cuts off.
const char* section_title(SectionKind kind) {
  switch (kind) {
    case SectionKind::SeriesC: return "ADD SERIES CAPACITOR";
    case SectionKind::SeriesL: return "ADD SERIES INDUCTOR";
    case SectionKind::SeriesTunedSeriesLC: return "ADD SERIES TUNED (SERIES L-C)";
    case SectionKind::SeriesTunedParallelLC: return "ADD SERIES TUNED (PARALLEL L-C)";
    case SectionKind::SeriesLine: return "ADD SERIES TRANSMISSION LINE";
    case SectionKind::ShuntC: return "ADD SHUNT CAPACITOR";
    case SectionKind::ShuntL: return "ADD SHUNT INDUCTOR";
    case SectionKind::ShuntTunedSeriesLC: return "ADD SHUNT TUNED (SERIES L-C)";
    case SectionKind::ShuntTunedParallelLC: return "ADD SHUNT TUNED (PARALLEL L-C)";
    case SectionKind::ShuntLine: return "ADD SHUNT TRANSMISSION LINE";
    case SectionKind::Transformer: return "ADD TRANSFORMER";
    case SectionKind::SeriesR: return "ADD SERIES RESISTOR";
    case SectionKind::ShuntR: return "ADD SHUNT RESISTOR";
  }
  return "";
}

namespace {

void start_section(Program& program, SectionKind kind) {
  program.screen().clear_screen();
  program.screen().print_text(section_title(kind));
  program.screen().new_line();
}

/// A section's questions with the values typed, for the design record:
/// the kind, then "NAME = value UNIT" for each value in the order asked.
class SectionEntry {
 public:
  SectionEntry(Program& program, SectionKind kind)
      : program_(program), text_(std::string(section_title(kind)).substr(4)) {}  // less "ADD "

  /// Asks with the question mark, reads a number and notes it.
  float ask(const char* prompt, const char* name, const char* unit = "") {
    const float value = ask_number(program_, prompt);
    note(std::string(name) + " = " + DesignRecord::number_text(value) +
         (*unit != '\0' ? std::string(" ") + unit : ""));
    return value;
  }
  // The comma can lead each item because text_ already starts with the section's name, as in
  // "TRANSFORMER, STEP UP".
  void note(const std::string& item) { text_ += ", " + item; }
  const std::string& text() const { return text_; }

 private:
  Program& program_;
  std::string text_;
};

// Returns only 'O' or 'S', folding lower case, so callers need no further check. A wrong answer is
// read again with an empty prompt, and the screen and earlier answers stay.
char stub_kind(Program& program) {
  program.screen().locate(4, 40);
  program.screen().print_text("OPEN (O) OR SHORTED (S) STUB");
  while (true) {
    std::string answer = program.front_end.input_line("", true).text_item();
    if (answer == "s") answer = "S";
    if (answer == "o") answer = "O";
    if (answer == "O" || answer == "S") return answer[0];
  }
}

/// The transformer's questions; the ratio comes back inverted for a step down.
float transformer_ratio(Program& program, SectionEntry& entry) {
  // Nothing is noted until the direction is valid, so a restart leaves no stray items in the
  // record.
  while (true) {
    std::string direction = ask_text(program, "STEP UP OR DOWN (U OR D)");
    if (direction == "U" || direction == "u" || direction == "D" || direction == "d") {
      const bool down = direction == "D" || direction == "d";
      entry.note(down ? "STEP DOWN" : "STEP UP");
      float n = entry.ask("WHAT TRANSFORMATION RATIO", "RATIO");
      // The record keeps the ratio as typed while the arithmetic gets its inverse: 4 stepped down
      // is noted as 4 but returned as 0.25.
      if (down) n = store(1 / Extended(n));
      return n;
    }
    start_section(program, SectionKind::Transformer);
  }
}

// Sets only the fields its kind uses. The order of the calls fixes both the order on screen and
// the order in the record.
SectionValues ask_values(Program& program, SectionKind kind, SectionEntry& entry) {
  SectionValues s;
  switch (kind) {
    case SectionKind::SeriesC:
      s.C = entry.ask("WHAT IS VALUE (IN PF)", "C", "PF");
      break;
    case SectionKind::SeriesL:
      s.L = entry.ask("WHAT IS VALUE (IN UH)", "L", "UH");
      break;
    case SectionKind::SeriesTunedSeriesLC:
    case SectionKind::SeriesTunedParallelLC:
    case SectionKind::ShuntTunedSeriesLC:
    // The four tuned kinds share these questions; what tells them apart later is the kind passed
    // to apply_section_at.
    case SectionKind::ShuntTunedParallelLC:
      s.C = entry.ask("WHAT IS VALUE OF C (IN PF)", "C", "PF");
      s.L = entry.ask("WHAT IS VALUE OF L (IN UH)", "L", "UH");
      break;
    case SectionKind::SeriesLine:
      s.Zl = entry.ask("WHAT IS LINE IMPEDANCE (OHMS)", "ZL", "OHMS");
      s.v = entry.ask("WHAT IS VELOCITY FACTOR", "VELOCITY FACTOR");
      s.length = entry.ask("WHAT IS LENGTH (IN INCHES)", "LENGTH", "INCHES");
      break;
    case SectionKind::ShuntC:
      s.C = entry.ask("WHAT IS VALUE OF C (IN PF)", "C", "PF");
      break;
    case SectionKind::ShuntL:
      s.L = entry.ask("WHAT IS VALUE OF L (IN UH)", "L", "UH");
      break;
    case SectionKind::ShuntLine:
      s.Zl = entry.ask("WHAT IS LINE IMPEDANCE (OHMS)", "ZL", "OHMS");
      s.v = entry.ask("WHAT IS LINE VELOCITY FACTOR", "VELOCITY FACTOR");
      s.length = entry.ask("WHAT IS LENGTH (IN INCHES)", "LENGTH", "INCHES");
      // Must follow the length, the third question under the title and so on row 4, where the stub
      // question is placed.
      s.stub = stub_kind(program);
      entry.note(s.stub == 'O' ? "OPEN STUB" : "SHORTED STUB");
      break;
    case SectionKind::Transformer:
      s.n = transformer_ratio(program, entry);
      break;
    case SectionKind::SeriesR:
    case SectionKind::ShuntR:
      s.R = entry.ask("WHAT VALUE OF R", "R", "OHMS");
      break;
  }
  return s;
}

}  // namespace

void apply_section(Program& program, SectionKind kind) {
  start_section(program, kind);
  SectionEntry entry(program, kind);
  SectionValues values = ask_values(program, kind, entry);
  // Points count from 1, so element 0 is not touched and the container needs live_points(N) + 1
  // elements.
  for (int i = 1; i <= live_points(program.N); ++i) {
    FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
    Impedance trial = apply_section_at(kind, values, p.frequency, {p.R, p.X});
    p.Rt = trial.R;
    p.Xt = trial.X;
  }
  // Comes after the loop so that Rt and Xt are set for every live point before that screen starts.
  iteration_screen(program, entry.text());
}

}  // namespace matchchart
