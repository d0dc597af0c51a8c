// Both charts are the report chart's grid (an impedance grid normalised to
// Z0) with the amplifier's layers added; the load plane is the same drawing
// moved right by its width. Colours: stability red, noise green, available
// and operating gain blue, conjugate match black, the fit's terminations
// orange.
#include "programs/matchchart/amp/plane_charts.hpp"

#include <cmath>
#include <numbers>

#include "number_text/number_text.hpp"

namespace matchchart::amp {
namespace {

constexpr const char* kStabilityColour = "#c0392b";
constexpr const char* kHatchColour = "#e8a09a";
constexpr const char* kNoiseColour = "#1e8449";
constexpr const char* kGainColour = "#1f4e9c";
constexpr const char* kMatchColour = "#000000";
constexpr const char* kChosenColour = "#d35400";

// Rounding to three decimals before the shortest form keeps computed values short in labels:
// 2.34567 becomes 2.346 and 1.9999 becomes 2.
std::string number(double x) { return number_text::shortest(std::round(x * 1000) / 1000); }

// Moves the x of every shape held in the five lists; width and height stay as they are. A kind of
// shape added to the drawing needs a loop both here and in append, or it would stay behind on the
// left chart.
void shift(ChartDrawing& d, double dx) {
  for (auto& c : d.circles) c.centre.x += dx;
  for (auto& a : d.arcs) a.centre.x += dx;
  for (auto& l : d.lines)
    for (auto& p : l.points) p.x += dx;
  for (auto& m : d.markers) m.at.x += dx;
  for (auto& t : d.texts) t.at.x += dx;
}

// Takes the shapes only: the canvas size of `from` is ignored, so the caller widens `into` itself.
void append(ChartDrawing& into, ChartDrawing&& from) {
  for (auto& c : from.circles) into.circles.push_back(std::move(c));
  for (auto& a : from.arcs) into.arcs.push_back(std::move(a));
  for (auto& l : from.lines) into.lines.push_back(std::move(l));
  for (auto& m : from.markers) into.markers.push_back(std::move(m));
  for (auto& t : from.texts) into.texts.push_back(std::move(t));
}

/// One plane's layers drawn onto `d` with geometry `g`.
class Plane {
 public:
  Plane(ChartDrawing& d, const ChartGeometry& g, double scale) : d_(d), g_(g), scale_(scale) {}

  // Draws each visible piece of the circle as its own polyline, so no stroke joins two pieces
  // across the chart, and writes the label once, on the piece with the most samples. A circle with
  // no visible piece gets no label either.
  void circle(const Circle& c, const char* colour, bool dashed, double width, const std::string& label) {
    std::vector<std::vector<Complex>> arcs = visible_arcs(c);
    const std::vector<Complex>* longest = nullptr;
    for (const auto& arc : arcs) {
      PolylineShape line{{}, {colour, width * scale_, dashed}};
      for (Complex G : arc) line.points.push_back(g_.at_reflection(G));
      d_.lines.push_back(std::move(line));
      if (!longest || arc.size() > longest->size()) longest = &arc;
    }
    if (longest && !label.empty()) {
      // The middle sample of the run. For a circle wholly inside the chart this is 360 of 721
      // points, half way round from angle 0, so its leftmost point.
      Pixel p = g_.at_reflection((*longest)[longest->size() / 2]);
      d_.texts.push_back({{p.x + 6 * scale_, p.y - 6 * scale_}, label, 13 * scale_, TextAnchor::Start, colour});
    }
  }

  void hatching(const StabilityCircle& s) {
    for (const auto& run : unstable_hatching(s)) {
      PolylineShape line{{}, {kHatchColour, 1.0 * scale_, false}};
      for (Complex G : run) line.points.push_back(g_.at_reflection(G));
      d_.lines.push_back(std::move(line));
    }
  }

  void point(Complex G, MarkerShape shape, const char* colour, const std::string& label) {
    // Written as a negated <= so that a NaN is dropped too, along with points outside the unit
    // circle.
    if (!(portable_math::abs(G) <= 1)) return;
    Pixel p = g_.at_reflection(G);
    d_.markers.push_back({p, shape, colour, 7 * scale_});
    if (label.empty()) return;
    d_.texts.push_back({{p.x + 10 * scale_, p.y + 16 * scale_}, label, 14 * scale_, TextAnchor::Start, colour});
  }

  void legend(const std::vector<std::pair<const char*, std::string>>& lines) {
    // Stacks the lines upward from the bottom edge so that the last one ends 24 units above it: at
    // scale 1 and height 1200, four lines start at 1110 and end at 1176. The list must hold at
    // least one line, as size() - 1 is unsigned.
    double y = d_.height - 24 * scale_ - 22 * scale_ * static_cast<double>(lines.size() - 1);
    for (const auto& [colour, text] : lines) {
      d_.texts.push_back({{d_.width - 24 * scale_, y}, text, 14 * scale_, TextAnchor::End, colour});
      y += 22 * scale_;
    }
  }

 private:
  // Both references are borrowed, so the drawing and the geometry must outlive the Plane.
  ChartDrawing& d_;
  const ChartGeometry& g_;
  double scale_;
};

ChartDrawing plane_chart(const std::string& title, double Z0, int size) {
  ChartContent content;
  content.title = title;
  content.Z0 = Z0;
  return draw_report_chart(content, size);
}

std::string at(double F) { return number_text::shortest(F) + " MHz"; }

}  // namespace

// Samples the circle evenly from angle 0 and gathers neighbouring samples within the unit circle
// into runs. A circle that lies outside the chart or encloses it gives no runs.
std::vector<std::vector<Complex>> visible_arcs(const Circle& circle, int samples) {
  std::vector<std::vector<Complex>> runs;
  std::vector<Complex> run;
  int first_out = -1;
  std::vector<Complex> points;
  for (int k = 0; k < samples; ++k) {
    Complex G = circle.centre + circle.radius * portable_math::polar(1, 2 * std::numbers::pi * k / samples);
    points.push_back(G);
    if (first_out < 0 && !(portable_math::abs(G) <= 1)) first_out = k;
  }
  if (first_out < 0) {
    points.push_back(points.front());  // wholly inside: closed
    return {points};
  }
  // Start just after a point outside, so that no run is split at k = 0.
  for (int i = 1; i <= samples; ++i) {
    // The walk goes once round and ends on the outside point itself, which closes the last run.
    // With first_out 700 of 720 it visits 701 to 719, then 0 to 700, so an arc through angle 0
    // stays whole.
    Complex G = points[static_cast<std::size_t>((first_out + i) % samples)];
    if (portable_math::abs(G) <= 1) {
      run.push_back(G);
    } else if (!run.empty()) {
      // A lone sample cannot make a line and is dropped.
      if (run.size() > 1) runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (run.size() > 1) runs.push_back(std::move(run));
  return runs;
}

std::vector<std::vector<Complex>> unstable_hatching(const StabilityCircle& s, double spacing) {
  std::vector<std::vector<Complex>> runs;
  if (!s.circle) return runs;
  const Circle& c = *s.circle;
  // The circle splits the plane into a stable and an unstable side; stable_inside says which is
  // which. A point exactly on the circle counts as outside.
  auto unstable = [&](Complex G) {
    const bool inside = portable_math::abs(G - c.centre) < c.radius;
    return inside != s.stable_inside;
  };
  // Lines x - y = t across the unit circle, sampled finely along their chord.
  const double root2 = std::sqrt(2.0);
  // The step is in x - y, so neighbouring lines are spacing / sqrt(2) apart at right angles, about
  // 0.035 for 0.05. Starting half a step in avoids a line that only touches the unit circle.
  for (double t = -root2 + spacing / 2; t < root2; t += spacing) {
    // The line passes |t| / sqrt(2) from the centre, which gives half its chord by Pythagoras. For
    // t = 1 the foot is (0.5, -0.5) and the chord runs from (0, -1) to (1, 0). The max keeps
    // rounding from putting a negative number under the root.
    const double half = std::sqrt(std::max(0.0, 1 - t * t / 2));
    const Complex foot(t / 2, -t / 2), along(1 / root2, 1 / root2);
    // Each run is straight: its two ends are kept.
    std::vector<Complex> run;
    // A chord is at most 2 long, so samples are at most 0.005 apart; a hatch line stops within
    // that distance of the stability circle.
    const int steps = 400;
    for (int k = 0; k <= steps; ++k) {
      Complex G = foot + along * (-half + 2 * half * k / steps);
      // The second test drops chord ends that rounding has pushed just past the unit circle.
      if (unstable(G) && portable_math::abs(G) <= 1) {
        if (run.size() == 2) run.back() = G;
        else run.push_back(G);
      } else if (!run.empty()) {
        if (run.size() > 1) runs.push_back(std::move(run));
        run.clear();
      }
    }
    // A run that is still unstable at the chord's far end has met no stable sample to close it, so
    // it is stored here.
    if (run.size() > 1) runs.push_back(std::move(run));
  }
  return runs;
}

ChartDrawing amplifier_charts(const std::vector<DeviceAnalysis>& analyses, double Z0, const std::string& title,
                              const ChosenTerminations& chosen, int size) {
  // Stroke widths, offsets and text sizes are given for a 1200-pixel chart; at size 600 a 2.4
  // stroke becomes 1.2.
  const double scale = size / 1200.0;
  ChartDrawing source = plane_chart(title + ": source plane, Gamma_S", Z0, size);
  ChartDrawing load = plane_chart(title + ": load plane, Gamma_L", Z0, size);
  const ChartGeometry g = report_geometry(size);
  // Both planes share one geometry because each chart is first drawn at the left origin; the load
  // chart is moved only once complete.
  Plane s(source, g, scale), l(load, g, scale);
  // A separate pass puts the hatching of all frequencies ahead of every circle in the line lists.
  for (std::size_t i = 0; i < analyses.size(); ++i) {
    const DeviceAnalysis& a = analyses[i];
    s.hatching(a.stability.source);
    l.hatching(a.stability.load);
  }
  for (std::size_t i = 0; i < analyses.size(); ++i) {
    const DeviceAnalysis& a = analyses[i];
    // Only the ends of the band are named, so that close frequencies do not bury their labels.
    const bool named = i == 0 || i + 1 == analyses.size();
    const std::string F = named ? at(a.F) : "";
    if (a.stability.source.circle) s.circle(*a.stability.source.circle, kStabilityColour, false, 2.4, F);
    if (a.stability.load.circle) l.circle(*a.stability.load.circle, kStabilityColour, false, 2.4, F);
    for (const ValueCircle& c : a.noise_circles)
      if (c.circle) s.circle(*c.circle, kNoiseColour, true, 1.8, named ? "NF " + number(c.dB) + " dB, " + F : "");
    for (const ValueCircle& c : a.available_circles)
      if (c.circle) s.circle(*c.circle, kGainColour, true, 1.8, named ? "GA " + number(c.dB) + " dB, " + F : "");
    for (const ValueCircle& c : a.operating_circles)
      if (c.circle) l.circle(*c.circle, kGainColour, true, 1.8, named ? "GP " + number(c.dB) + " dB, " + F : "");
    if (a.match) {
      s.point(a.match->GammaS, MarkerShape::Diamond, kMatchColour, named ? "GS* " + F : "");
      l.point(a.match->GammaL, MarkerShape::Diamond, kMatchColour, named ? "GL* " + F : "");
    }
    if (a.noise) s.point(a.noise->Gamma_opt, MarkerShape::Triangle, kNoiseColour, named ? "Gopt " + F : "");
    // The chosen lists may be empty, as by default, or shorter than the analyses; frequencies
    // without an entry get no square.
    if (i < chosen.GammaS.size()) s.point(chosen.GammaS[i], MarkerShape::Square, kChosenColour, named ? "GS " + F : "");
    if (i < chosen.GammaL.size()) l.point(chosen.GammaL[i], MarkerShape::Square, kChosenColour, named ? "GL " + F : "");
  }
  std::vector<std::pair<const char*, std::string>> source_legend{
      {kStabilityColour, "source stability circles; hatched: unstable"},
      {kNoiseColour, "noise circles (dashed), Gamma_opt (triangle)"},
      {kGainColour, "available-gain circles (dashed)"},
      {kMatchColour, "simultaneous conjugate match (diamond)"}};
  std::vector<std::pair<const char*, std::string>> load_legend{
      {kStabilityColour, "load stability circles; hatched: unstable"},
      {kGainColour, "operating-gain circles (dashed)"},
      {kMatchColour, "simultaneous conjugate match (diamond)"}};
  // GammaS alone decides the extra line in both legends, so the two lists should be filled
  // together.
  if (!chosen.GammaS.empty()) {
    source_legend.push_back({kChosenColour, "source the input network presents (square)"});
    load_legend.push_back({kChosenColour, "load the output network presents (square)"});
  }
  // The legends are placed from each drawing's own width, so they must come before the source
  // canvas is doubled, and before the shift so that the load legend moves with its chart.
  s.legend(source_legend);
  l.legend(load_legend);
  shift(load, size);
  source.width = 2 * size;
  append(source, std::move(load));
  return source;
}

}  // namespace matchchart::amp
