// The calculator's questions repeat until valid (a reactance other than 0,
// an angle within 0..360, a choice of exactly 1 or 2); a repeated question
// moves the later lines down.
#include "programs/matchchart/calculator.hpp"

#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {

using E = Extended;

// With f in MHz the powers of ten cancel for uH, while C needs the factor of a million to come out
// in pF. For f = 10 and X = 50, L = 50 / 62.83 = 0.796 and C = 1000000 / 3141.6 = 318.31. Starting
// each product with an Extended keeps it in long double until the store. A zero f or X raises
// fault 11.
LcValues lc_values(float f, float X) {
  float L = store(E(X) / ((E(kPi) * 2) * f));
  float C = store(E(kMillion) / (((E(kPi) * 2) * X) * f));
  return {L, C};
}

float wavelength_in_air(float f) { return store((E(kInchesPerMetre) * 300) / f); }

// Scaling by 100 before the floor makes the rounding step a hundredth. For 118.11 inches, 45
// degrees and v = 0.5 the scaled value is 738.19, adding 0.5 and flooring gives 738, and the
// result is 7.38.
float line_length(float wavelength, float degrees, float v) {
  return store(floor((((E(wavelength) * 100) * degrees) / 360) * v + 0.5) / 100);
}

bool angle_accepted(float degrees) { return !(degrees < 0 || degrees > 360); }

namespace {

void lc_dialogue(Program& program) {
  display::Screen& screen = program.screen();
  float f = ask_number(program, "INPUT OPERATING FREQUENCY (MHZ)");
  float X = 0;
  do {
    X = ask_number(program, "INPUT DESIRED REACTANCE (OHMS)");
  } while (X == 0);
  // Only the magnitude matters, because the answer offers both an inductor and a capacitor: -50
  // gives the same two values as 50, and is also shown as 50.
  if (X < 0) X = -X;
  LcValues lc = lc_values(f, X);
  screen.cursor_down();
  screen.print_text("USE INDUCTANCE OF ");
  screen.print_using("#####.###", lc.L);
  screen.print_text(" UH ");
  screen.print_text("OR CAPACITANCE OF ");
  screen.print_using("#######.##", lc.C);
  screen.print_text(" PF");
  screen.new_line();
  screen.cursor_down();
  screen.print_text("FOR REACTANCE OF ");
  screen.print_using("#######.##", X);
  screen.print_text(" OHMS AT ");
  screen.print_using("#####.###", f);
  screen.print_text(" MHZ");
  screen.new_line();
}

void line_dialogue(Program& program) {
  display::Screen& screen = program.screen();
  float f = ask_number(program, "INPUT OPERATING FREQUENCY (MHZ)");
  float v = ask_number(program, "INPUT VELOCITY FACTOR OF YOUR LINE");
  float d = 0;
  do {
    d = ask_number(program, "INPUT ELECTRICAL LENGTH DESIRED IN DEGREES (0-360)");
  } while (!angle_accepted(d));
  // The frequency is not checked when asked, so a 0 raises fault 11 here, after all three
  // questions and before any result is printed.
  float wavelength = wavelength_in_air(f);
  screen.cursor_down();
  screen.print_text("ONE WAVELENGTH IN AIR =");
  screen.print_using("######.##", wavelength);
  screen.print_text(" INCHES AT ");
  screen.print_using("#####.###", f);
  screen.print_text(" MHZ");
  screen.new_line();
  // Works from the stored float wavelength, not from the two decimals shown above.
  float length = line_length(wavelength, d, v);
  screen.cursor_down();
  screen.print_using("###.##", d);
  screen.print_text(" DEGREES WITH VEL FACTOR OF ");
  screen.print_using("##.###", v);
  screen.print_text(" = ");
  screen.print_using("######.##", length);
  screen.print_text(" INCHES");
  screen.new_line();
}

}  // namespace

void calculate_mode(Program& program) {
  display::Screen& screen = program.screen();
  screen.clear_screen();
  screen.print_text("DO YOU WISH TO CALCULATE  (1) L-C VALUES");
  screen.new_line();
  screen.cursor_down();
  screen.print_text("                      OR  (2) LINE LENGTHS");
  screen.cursor_down();
  screen.new_line();
  float choice = 0;
  // The answer stays a float and is compared exactly, so 1.5 is asked again rather than cut to 1.
  // Past this loop, anything other than 1 must be 2.
  do {
    choice = ask_number(program, "WHAT IS YOUR CHOICE (1 OR 2)");
  } while (choice != 1 && choice != 2);
  screen.cursor_down();
  screen.cursor_down();
  screen.new_line();
  if (choice == 1) lc_dialogue(program);
  else line_dialogue(program);
  screen.cursor_down();
  screen.cursor_down();
  screen.print_text("PRESS ANY KEY TO RETURN TO MATCHING NETWORK MENU");
  screen.new_line();
  program.front_end.next_key();
}

}  // namespace matchchart
