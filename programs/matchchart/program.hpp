// The program's state for one program start and the devices it works on.
// The working table has points 0..10; point 0 is never used and points
// 1..N are live, where N may be fractional: every loop runs I = 1, 2, ...
// while I <= N. Values are 32-bit floats as stored.
#pragma once

#include <array>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/printer.hpp"
#include "programs/matchchart/display/screen.hpp"

namespace matchchart {

struct FrequencyPoint {
  float frequency = 0;  ///< MHz
  float R = 0;          ///< accepted impedance, ohms
  float X = 0;
  float Rt = 0;         ///< trial impedance, ohms
  float Xt = 0;
  float dx = 0;         ///< plot offsets, pixels
  float dy = 0;
};

/// The graphics operations of display mode 2; the program runs in display
/// mode 1 only while none are given.
class ChartOperations {
 public:
  virtual ~ChartOperations() = default;
  virtual void draw_chart() = 0;
  virtual void plot_points() = 0;
  virtual void vswr_circle() = 0;
};

struct Program {
  display::Screen& screen;
  display::FrontEnd& front_end;
  display::Printer& printer;
  ChartOperations* chart = nullptr;

  float Z0 = 0;
  float N = 0;
  std::array<FrequencyPoint, 11> points{};
  int display_mode = 1;
  char plot_style = 'D';
  float last_iteration_choice = 0;
};

/// The number of live points for a count N: I = 1, 2, ... while I <= N.
inline int live_points(float N) {
  int count = 0;
  while (count < 10 && static_cast<float>(count + 1) <= N) ++count;
  return count;
}

/// Asks with the question mark and reads one number.
inline float ask_number(Program& program, const char* prompt) {
  return program.front_end.input_line(prompt, true).number();
}

/// Asks with the question mark and reads one text item.
inline std::string ask_text(Program& program, const char* prompt) {
  return program.front_end.input_line(prompt, true).text_item();
}

}  // namespace matchchart
