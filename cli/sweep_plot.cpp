// Rows to panels: the x value and the other swept inputs read from each
// row's input fields, every other numeric field a panel.
#include "cli/sweep_plot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace cli {

namespace {

// Text gives NaN rather than an error, so the code below asks is_number first. A float or double
// passes unchanged in value; an integer beyond 2^53 may be rounded.
double number_of(const Cell& cell) {
  if (const float* f = std::get_if<float>(&cell)) return *f;
  if (const double* d = std::get_if<double>(&cell)) return *d;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*i);
  return std::numeric_limits<double>::quiet_NaN();
}

// Whatever is not text counts as a number, so a new kind of cell would pass here and still come
// out of number_of as NaN until that function learns it.
bool is_number(const Cell& cell) { return !std::holds_alternative<std::string>(cell); }

std::string axis_label(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

}  // namespace

PlotFigure sweep_figure(const std::string& title, const std::vector<const Option*>& given,
                        const std::vector<const Option*>& swept, const Results& results) {
  if (swept.empty()) throw UsageError("--plot draws a sweep: give an option a list or a range");
  for (const Option* option : swept) {
    if (option->field.empty()) throw UsageError("--plot: --" + option->name + " is not in the rows to draw against");
  }
  // back() needs the check for an empty list above. The caller's order decides the axis: the last
  // swept option is x, those before it name the lines.
  const Option& x_option = *swept.back();
  // Inputs are no panels of their own.
  auto is_input = [&](const Column& column) {
    if (column.name == "line") return true;
    return std::any_of(given.begin(), given.end(), [&](const Option* option) {
      // Name and unit must both agree, so a column with an input's name but another unit still
      // becomes an output.
      return !option->field.empty() && option->field == column.name && option->quantity.unit == column.unit;
    });
  };
  std::vector<Column> outputs;
  for (const Column& column : results.columns()) {
    if (!is_input(column)) outputs.push_back(column);
  }

  PlotFigure figure;
  figure.title = title;
  std::vector<PlotPanel> panels(outputs.size());
  std::vector<bool> numeric(outputs.size(), false);
  // Maps a label to its index in `labels`. The two grow together, so labels.size() before the push
  // is the index of the new line.
  std::map<std::string, std::size_t> series_of;  // a combination of the other swept inputs
  std::vector<std::string> labels;
  struct Point {
    std::size_t series;
    double x;
    std::vector<double> y;
  };
  std::vector<Point> points;
  for (std::size_t r = 0; r < results.size(); ++r) {
    const Row row = results.row(r);
    const Field* x = row.find_field(x_option.field, x_option.quantity.unit);
    if (!x || !is_number(x->value)) continue;
    std::string label;
    // Stops before the last swept option, which is x. With a single swept option the loop does not
    // run, and the rows share one line with an empty label.
    for (std::size_t s = 0; s + 1 < swept.size(); ++s) {
      const Field* other = row.find_field(swept[s]->field, swept[s]->quantity.unit);
      if (!other) continue;
      label += (label.empty() ? "" : ", ") + swept[s]->field + " " +
               (is_number(other->value) ? shortest_text(number_of(other->value)) : std::get<std::string>(other->value)) +
               (swept[s]->quantity.unit.empty() ? "" : " " + swept[s]->quantity.unit);
    }
    auto found = series_of.find(label);
    if (found == series_of.end()) {
      found = series_of.emplace(label, labels.size()).first;
      labels.push_back(label);
    }
    // The y values start as NaN, so a failed row or a text cell keeps its x in the line without a
    // value.
    Point point{found->second, number_of(x->value), std::vector<double>(outputs.size(), std::nan(""))};
    for (std::size_t o = 0; o < outputs.size(); ++o) {
      const Field* y = row.find_field(outputs[o].name, outputs[o].unit);
      // Failed rows do not set `numeric` either: an output with numbers in failed rows alone gets
      // no panel.
      if (y && is_number(y->value) && !row.failed()) {
        point.y[o] = number_of(y->value);
        numeric[o] = true;
      }
    }
    points.push_back(std::move(point));
  }
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    if (!numeric[o]) continue;
    PlotPanel panel;
    panel.x_label = axis_label(x_option.field, x_option.quantity.unit);
    panel.y_label = axis_label(outputs[o].name, outputs[o].unit);
    // Each panel holds the same lines in the same order, even one with only NaN here, because
    // point.series indexes them directly.
    panel.series.resize(labels.size());
    for (std::size_t s = 0; s < labels.size(); ++s) panel.series[s].label = labels[s];
    for (const Point& point : points) {
      panel.series[point.series].x.push_back(point.x);
      panel.series[point.series].y.push_back(point.y[o]);
    }
    for (PlotSeries& series : panel.series) series.markers = series.x.size() <= 30;
    figure.panels.push_back(std::move(panel));
  }
  // Also reached when no row has a numeric x, since such rows are skipped before their outputs are
  // looked at.
  if (figure.panels.empty()) throw UsageError("--plot: the rows hold no numbers to draw");
  return figure;
}

}  // namespace cli
