// The Smith chart's drawing, plots and VSWR circles. The chart is drawn in a
// fixed order because text cells are opaque: the labels of rows 13 and 14
// blank what the circles drew in their cells, and the +-0.4 arcs come after
// them so that nothing blanks those.
#include "programs/matchchart/smith_chart.hpp"

#include "programs/matchchart/arithmetic.hpp"
#include "programs/matchchart/display/png_dump.hpp"

namespace matchchart {

namespace {

/// Erases a whole text row (all but its last column) from column 1.
const std::string kBlankRow(79, ' ');

/// A fraction of pi as the chart's angles are computed: a 32-bit product.
float pi_times(float k) { return store(Extended(k) * kPi); }

/// The row of a failed dump's report, drawn cell by cell so that the cursor
/// stays where the plot left it.
constexpr int kDumpReportRow = display::Screen::kRows;

void write_dump_report(display::Screen& screen, std::string_view text) {
  for (int column = 1; column <= 79; ++column) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    screen.draw_char(kDumpReportRow, column, at < text.size() ? text[at] : ' ');
  }
}

}  // namespace

char SmithChart::draw_chart() {
  using display::draw_circle;
  screen_.set_graphics_mode(true);
  screen_.clear_screen();
  screen_.print_text("THANKS FOR WAITING WHILE I DRAW THE CHART.");
  screen_.new_line();
  display::PixelPlane& plane = screen_.pixels();

  constexpr int kRight = kCentreX + kRadius;  // the chart's right end: infinite resistance
  draw_circle(plane, pen_, kCentreX, kCentreY, kRadius);                          // resistance 0
  display::draw_line(plane, pen_, kCentreX - kRadius, kCentreY, kRight, kCentreY);  // the real axis
  draw_circle(plane, pen_, kRight, kCentreY - kVerticalScale, kRadius, kPi, pi_times(1.45f));  // reactance +1
  draw_circle(plane, pen_, kRight, kCentreY + kVerticalScale, kRadius, pi_times(0.55f), kPi);  // reactance -1
  draw_circle(plane, pen_, 429, kCentreY, 109);                                                // resistance 1

  screen_.locate(13, 12);
  screen_.print_text("0");
  screen_.new_line();
  screen_.locate(13, 69);
  screen_.print_text("oo");
  screen_.new_line();
  // Two pixels join the two letters o into an infinity sign.
  display::set_pixel(plane, pen_, 550, kCentreY);
  display::set_pixel(plane, pen_, 551, kCentreY);

  screen_.locate(5, 18);
  screen_.print_text(".4");
  screen_.locate(22, 18);
  screen_.print_text("-.4");

  // Ticks on the real axis at resistances 0.2, 0.5, 2 and 5.
  for (int y = kCentreY - 2; y <= kCentreY + 2; ++y) {
    for (const int x : {175, 248, 392, 465}) display::set_pixel(plane, pen_, x, y);
  }
  struct Label {
    int column;
    const char* text;
  };
  for (const Label& label : {Label{22, ".2"}, Label{31, ".5"}, Label{41, "1"}, Label{50, "2"},
                             Label{59, "5"}}) {
    screen_.locate(14, label.column);
    screen_.print_text(label.text);
  }

  draw_circle(plane, pen_, kRight, 325, 544, pi_times(0.626f), pi_times(0.742f));   // reactance -0.4
  draw_circle(plane, pen_, kRight, -125, 544, pi_times(1.258f), pi_times(1.374f));  // reactance +0.4

  clean_chart_ = take_chart();
  last_chart_ = take_chart();

  screen_.clear_screen();
  for (const char* line : {"TO ENABLE CAPABILITY OF GRAPHICS SCREEN DUMP TO PRINTER (USING THE",
                           "<PRINT SCREEN> KEY FROM THE KEYBOARD), YOU MUST RUN THE APPROPRIATE",
                           "HI-RES SCREEN DUMP UTILITY FILE FOR YOUR HARDWARE AT THE DOS LEVEL"}) {
    screen_.print_text(line);
    screen_.new_line();
  }
  screen_.print_text("BEFORE ENTERING BASIC AND RUNNING THIS PROGRAM.");
  screen_.cursor_down();
  screen_.cursor_down();
  screen_.new_line();
  screen_.print_text("DO YOU WISH TO PLOT DISCRETE FREQUENCIES?      ( +   +     +)");
  screen_.cursor_down();
  screen_.new_line();
  screen_.print_text("OR DO YOU DESIRE A SMOOTH GRAPHICS PLOT?       ( +---+-----+)");
  screen_.cursor_down();
  screen_.new_line();

  for (;;) {
    std::string style = front_end_.input_line("INPUT D OR S", true).text_item();
    if (style == "d") style = "D";
    if (style == "s") style = "S";
    if (style == "D" || style == "S") return style[0];
  }
}

std::vector<PlotOffset> SmithChart::plot_points(float Z0, std::span<const TrialImpedance> points,
                                                char plot_style, float last_iteration_choice) {
  start_plot(last_iteration_choice == 4 ? clean_chart_ : last_chart_);
  display::PixelPlane& plane = screen_.pixels();
  std::vector<PlotOffset> offsets;
  offsets.reserve(points.size());
  for (const TrialImpedance& point : points) {
    const float R = point.R;
    const float X = point.X;
    const float D = store((Extended(Z0) + R) * (Extended(Z0) + R) + Extended(X) * X);
    // The reflection coefficient (R + jX - Z0) / (R + jX + Z0), its real
    // part scaled by the outer radius and its imaginary part by the
    // vertical scale, turned over so that positive reactance plots upward.
    const float dx = store(((Extended(Z0) + R) * (Extended(R) - Z0) + Extended(X) * X) / D * kRadius);
    const float dy = store(((Extended(-2) * X) * Z0) / D * kVerticalScale);
    offsets.push_back({dx, dy});
    display::set_pixel(plane, pen_, (Extended(kCentreX) + dx).value(), (Extended(kCentreY) + dy).value());
    display::draw_path(plane, pen_, kMarker);
    if (plot_style == 'S' && offsets.size() > 1) {
      const PlotOffset& before = offsets[offsets.size() - 2];
      display::draw_line(plane, pen_, (Extended(before.dx) + kCentreX).value(),
                         (Extended(before.dy) + kCentreY).value(), (Extended(dx) + kCentreX).value(),
                         (Extended(dy) + kCentreY).value());
    }
  }
  finish_plot();
  return offsets;
}

float SmithChart::input_number(std::string_view prompt) {
  return front_end_.input_line(prompt, true).number();
}

void SmithChart::vswr_circle() {
  screen_.locate(18);
  for (int row = 18; row <= 23; ++row) {
    screen_.print_text(kBlankRow);
    screen_.new_line();
  }
  screen_.locate(21, 1);
  float VSWR = input_number("WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT");
  while (VSWR < 1) VSWR = input_number("WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT");

  start_plot(last_chart_);
  // The magnitude of the reflection coefficient for that VSWR, scaled.
  const Extended radius = ((Extended(VSWR) - 1) * kRadius) / (Extended(1) + VSWR);
  display::draw_circle(screen_.pixels(), pen_, kCentreX, kCentreY, radius.value());
  finish_plot();
}

void SmithChart::start_plot(const display::Image& chart) {
  top_band_ = display::get_image(screen_.pixels(), 0, 0, 639, kBandBottom);
  screen_.clear_screen();
  display::put_image(screen_.pixels(), kImageLeft, kImageTop, chart);
}

void SmithChart::finish_plot() {
  screen_.print_text("<PRT SCN> FOR SCREEN DUMP TO PRINTER OR ANY KEY TO CONTINUE");
  screen_.new_line();
  front_end_.pause(2);
  // The note goes before the user can dump the picture.
  screen_.locate(1);
  screen_.print_text(kBlankRow);
  screen_.new_line();
  while (front_end_.next_key() == kScreenDumpKey) screen_dump();
  last_chart_ = take_chart();
  screen_.clear_screen();
  display::put_image(screen_.pixels(), 0, 0, top_band_);
}

display::Image SmithChart::take_chart() const {
  return display::get_image(screen_.pixels(), kImageLeft, kImageTop, kImageRight, kImageBottom);
}

void SmithChart::screen_dump() {
  // A dump never shows the report of the one before.
  if (dump_failure_shown_) {
    write_dump_report(screen_, "");
    dump_failure_shown_ = false;
  }
  const display::DumpResult result = display::dump_screen(screen_.pixels(), dump_folder_);
  if (result.ok()) return;
  write_dump_report(screen_, "SCREEN DUMP NOT WRITTEN: " + result.error);
  dump_failure_shown_ = true;
  front_end_.tell_user("screen dump not written: " + result.error);
}

}  // namespace matchchart
