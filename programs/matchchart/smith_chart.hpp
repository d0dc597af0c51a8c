// The Smith chart of display mode 2, drawn once and kept as two images of the
// rectangle (80, 9)-(560, 191): the clean chart, never changed again, and the
// last chart, replaced after every plot and VSWR circle so that plots pile up.
// A plot keeps the top band (rows 1-4, half of row 5) and puts it back after.
// Questions, keys and pauses go through the front end; Ctrl-P while a plot
// waits for its key writes a screen dump as a PNG file.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/graphics.hpp"

namespace matchchart {

/// Ctrl-P: while a plot waits for a key, it dumps the screen and the plot
/// goes on waiting.
inline constexpr int kScreenDumpKey = 0x10;

/// The trial impedance of one frequency point, ohms.
struct TrialImpedance {
  float R = 0;
  float X = 0;
};

/// Where a point was plotted, in pixels from the chart's centre (y down).
struct PlotOffset {
  float dx = 0;
  float dy = 0;
};

class SmithChart {
 public:
  /// The chart's geometry: centre, outer radius, vertical pixels per unit
  /// of reflection coefficient, and the rectangle its images cover.
  static constexpr int kCentreX = 320;
  static constexpr int kCentreY = 100;
  static constexpr int kRadius = 217;
  static constexpr int kVerticalScale = 90;
  static constexpr int kImageLeft = 80;
  static constexpr int kImageTop = 9;
  static constexpr int kImageRight = 560;
  static constexpr int kImageBottom = 191;
  /// The top band: text rows 1 to 4 and the top half of row 5.
  static constexpr int kBandBottom = 35;
  /// Drawn from every plotted point.
  static constexpr std::string_view kMarker = "U2D4U2R4L8R4E1G2E1H1F2H1";

  /// Screen dumps go to `dump_folder`; the program uses the current folder.
  explicit SmithChart(display::FrontEnd& front_end, std::filesystem::path dump_folder = ".")
      : front_end_(front_end), screen_(front_end.screen()), dump_folder_(std::move(dump_folder)) {}

  /// Switches to graphics, draws the chart, takes both chart images, shows
  /// the screen-dump note and asks for the plot style until it is "D" or "S"
  /// ("d" and "s" count too). Returns the style; the question stays on the
  /// screen.
  char draw_chart();

  /// Plots the trial impedance of each point against Z0 as a marker, on the
  /// clean chart when the last iteration choice is 4 and on the last chart
  /// otherwise; with style 'S' each point is joined to the one before it.
  /// Returns the offsets plotted, point by point. A point with
  /// (Z0 + R)^2 + X^2 = 0 is the division-by-zero fault. Returns with the
  /// screen cleared but for the restored top band.
  std::vector<PlotOffset> plot_points(float Z0, std::span<const TrialImpedance> points,
                                      char plot_style, float last_iteration_choice);

  /// Erases rows 18 to 23, asks for a VSWR (again while it is below 1) and
  /// draws its circle on the last chart. Returns like plot_points.
  void vswr_circle();

  const display::Image& clean_chart() const { return clean_chart_; }
  const display::Image& last_chart() const { return last_chart_; }

 private:
  /// Takes the top band, clears the screen and puts a chart image back.
  void start_plot(const display::Image& chart);
  /// The note, the pause, the note erased, the key wait (with screen dumps),
  /// the new last chart and the restored top band.
  void finish_plot();
  /// Writes the next free MATCHCHART-NNN.png; on failure writes "SCREEN
  /// DUMP NOT WRITTEN: " and the reason on row 25 (which no text and no part
  /// of the chart images uses), tells the user the same, and goes on.
  void screen_dump();
  display::Image take_chart() const;
  float input_number(std::string_view prompt);

  display::FrontEnd& front_end_;
  display::Screen& screen_;  ///< the front end's
  std::filesystem::path dump_folder_;
  bool dump_failure_shown_ = false;  ///< row 25 holds the report of a failed dump
  display::Pen pen_;
  display::Image clean_chart_;
  display::Image last_chart_;
  display::Image top_band_;
};

}  // namespace matchchart
