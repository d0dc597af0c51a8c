// The section's title stands on row 1 and its questions on the rows below;
// the stub question is written at row 4, column 40, beside the length. A
// transformer direction other than U or D starts the section over.
#include "programs/matchchart/apply_section.hpp"

#include "programs/matchchart/arithmetic.hpp"
#include "programs/matchchart/iteration_screen.hpp"

namespace matchchart {
namespace {

const char* title(SectionKind kind) {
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

void start_section(Program& program, SectionKind kind) {
  program.screen.clear_screen();
  program.screen.print_text(title(kind));
  program.screen.new_line();
}

char stub_kind(Program& program) {
  program.screen.locate(4, 40);
  program.screen.print_text("OPEN (O) OR SHORTED (S) STUB");
  while (true) {
    std::string answer = program.front_end.input_line("", true).text_item();
    if (answer == "s") answer = "S";
    if (answer == "o") answer = "O";
    if (answer == "O" || answer == "S") return answer[0];
  }
}

/// The transformer's questions; the ratio comes back inverted for a step down.
float transformer_ratio(Program& program) {
  while (true) {
    std::string direction = ask_text(program, "STEP UP OR DOWN (U OR D)");
    if (direction == "U" || direction == "u" || direction == "D" || direction == "d") {
      float n = ask_number(program, "WHAT TRANSFORMATION RATIO");
      if (direction == "D" || direction == "d") n = store(1 / Extended(n));
      return n;
    }
    start_section(program, SectionKind::Transformer);
  }
}

SectionValues ask_values(Program& program, SectionKind kind) {
  SectionValues s;
  switch (kind) {
    case SectionKind::SeriesC:
      s.C = ask_number(program, "WHAT IS VALUE (IN PF)");
      break;
    case SectionKind::SeriesL:
      s.L = ask_number(program, "WHAT IS VALUE (IN UH)");
      break;
    case SectionKind::SeriesTunedSeriesLC:
    case SectionKind::SeriesTunedParallelLC:
    case SectionKind::ShuntTunedSeriesLC:
    case SectionKind::ShuntTunedParallelLC:
      s.C = ask_number(program, "WHAT IS VALUE OF C (IN PF)");
      s.L = ask_number(program, "WHAT IS VALUE OF L (IN UH)");
      break;
    case SectionKind::SeriesLine:
      s.Zl = ask_number(program, "WHAT IS LINE IMPEDANCE (OHMS)");
      s.v = ask_number(program, "WHAT IS VELOCITY FACTOR");
      s.length = ask_number(program, "WHAT IS LENGTH (IN INCHES)");
      break;
    case SectionKind::ShuntC:
      s.C = ask_number(program, "WHAT IS VALUE OF C (IN PF)");
      break;
    case SectionKind::ShuntL:
      s.L = ask_number(program, "WHAT IS VALUE OF L (IN UH)");
      break;
    case SectionKind::ShuntLine:
      s.Zl = ask_number(program, "WHAT IS LINE IMPEDANCE (OHMS)");
      s.v = ask_number(program, "WHAT IS LINE VELOCITY FACTOR");
      s.length = ask_number(program, "WHAT IS LENGTH (IN INCHES)");
      s.stub = stub_kind(program);
      break;
    case SectionKind::Transformer:
      s.n = transformer_ratio(program);
      break;
    case SectionKind::SeriesR:
    case SectionKind::ShuntR:
      s.R = ask_number(program, "WHAT VALUE OF R");
      break;
  }
  return s;
}

}  // namespace

void apply_section(Program& program, SectionKind kind) {
  start_section(program, kind);
  SectionValues values = ask_values(program, kind);
  for (int i = 1; i <= live_points(program.N); ++i) {
    FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
    Impedance trial = apply_section_at(kind, values, p.frequency, {p.R, p.X});
    p.Rt = trial.R;
    p.Xt = trial.X;
  }
  iteration_screen(program);
}

}  // namespace matchchart
