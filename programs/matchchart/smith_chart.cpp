// The Smith chart's drawing, plots and VSWR circles. The chart is drawn in a
// fixed order because text cells are opaque: the labels of rows 13 and 14
// blank what the circles drew in their cells, and the +-0.4 arcs come after
// them so that nothing blanks those.
#include "programs/matchchart/smith_chart.hpp"

#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {

namespace {

/// Erases a whole text row (all but its last column) from column 1.
const std::string kBlankRow(79, ' ');

/// A fraction of pi as the chart's angles are computed: a 32-bit product.
float pi_times(float k) { return store(Extended(k) * kPi); }

}  // namespace

char SmithChart::draw_chart() {
  using display::draw_circle;
  screen_.set_graphics_mode(true);
  screen_.clear_screen();
  screen_.print_text("THANKS FOR WAITING WHILE I DRAW THE CHART.");
  screen_.new_line();
  display::PixelPlane& plane = screen_.pixels();

  draw_circle(plane, pen_, 320, 100, 217);                                  // resistance 0
  display::draw_line(plane, pen_, 103, 100, 537, 100);                      // the real axis
  draw_circle(plane, pen_, 537, 10, 217, kPi, pi_times(1.45f));             // reactance +1
  draw_circle(plane, pen_, 537, 190, 217, pi_times(0.55f), kPi);            // reactance -1
  draw_circle(plane, pen_, 429, 100, 109);                                  // resistance 1

  screen_.locate(13, 12);
  screen_.print_text("0");
  screen_.new_line();
  screen_.locate(13, 69);
  screen_.print_text("oo");
  screen_.new_line();
  // Two pixels join the two letters o into an infinity sign.
  display::set_pixel(plane, pen_, 550, 100);
  display::set_pixel(plane, pen_, 551, 100);

  screen_.locate(5, 18);
  screen_.print_text(".4");
  screen_.locate(22, 18);
  screen_.print_text("-.4");

  // Ticks on the real axis at resistances 0.2, 0.5, 2 and 5.
  for (int y = 98; y <= 102; ++y) {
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

  draw_circle(plane, pen_, 537, 325, 544, pi_times(0.626f), pi_times(0.742f));   // reactance -0.4
  draw_circle(plane, pen_, 537, -125, 544, pi_times(1.258f), pi_times(1.374f));  // reactance +0.4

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
    std::string style = keyboard_.input_text("INPUT D OR S");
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
    const float dx = store(((Extended(Z0) + R) * (Extended(R) - Z0) + Extended(X) * X) / D * 217);
    const float dy = store(((Extended(-2) * X) * Z0) / D * 90);
    offsets.push_back({dx, dy});
    display::set_pixel(plane, pen_, (Extended(320) + dx).value(), (Extended(100) + dy).value());
    display::draw_path(plane, pen_, kMarker);
    if (plot_style == 'S' && offsets.size() > 1) {
      const PlotOffset& before = offsets[offsets.size() - 2];
      display::draw_line(plane, pen_, (Extended(before.dx) + 320).value(),
                         (Extended(before.dy) + 100).value(), (Extended(dx) + 320).value(),
                         (Extended(dy) + 100).value());
    }
  }
  finish_plot();
  return offsets;
}

void SmithChart::vswr_circle() {
  screen_.locate(18);
  for (int row = 18; row <= 23; ++row) {
    screen_.print_text(kBlankRow);
    screen_.new_line();
  }
  screen_.locate(21, 1);
  float VSWR = keyboard_.input_number("WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT");
  while (VSWR < 1) VSWR = keyboard_.input_number("WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT");

  start_plot(last_chart_);
  // The magnitude of the reflection coefficient for that VSWR, scaled.
  const Extended radius = ((Extended(VSWR) - 1) * 217) / (Extended(1) + VSWR);
  display::draw_circle(screen_.pixels(), pen_, 320, 100, radius.value());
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
  keyboard_.pause(2);
  // The note goes before the user can dump the picture.
  screen_.locate(1);
  screen_.print_text(kBlankRow);
  screen_.new_line();
  for (;;) {
    const std::optional<int> key = keyboard_.poll_key();
    if (!key) continue;
    if (*key != kScreenDumpKey) break;
    keyboard_.screen_dump();
  }
  last_chart_ = take_chart();
  screen_.clear_screen();
  display::put_image(screen_.pixels(), 0, 0, top_band_);
}

display::Image SmithChart::take_chart() const {
  return display::get_image(screen_.pixels(), kImageLeft, kImageTop, kImageRight, kImageBottom);
}

}  // namespace matchchart
