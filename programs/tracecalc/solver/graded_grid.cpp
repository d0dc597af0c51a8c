// Spacing h(x) = min over graded keys of c·sqrt(L·d) within L of the key and
// c·(L + g·(d − L)) beyond it (geometric growth, so a boundary a thousand
// times the structure away costs only some tens of lines), with d the
// distance to the key, L its distance to the nearest other key and
// c = kSpacing/density. Each segment between keys gets ceil(∫dx/h) intervals
// placed at equal steps of that integral.
#include "programs/tracecalc/solver/graded_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace tracecalc::solver {

namespace {

constexpr double kSpacing = 0.25;  // cells per local length at density 1: 1/kSpacing
constexpr double kGrowth = 3.0;    // outward growth per cell: kSpacing·kGrowth/density
constexpr int kSamples = 1024;     // quadrature points per half segment
const double kSampleRatio = std::pow(1e12, 1.0 / kSamples);

struct Grading {
  double position, scale;
};

double spacing(const std::vector<Grading>& grading, double x, double c, double fallback) {
  double h = fallback;
  for (const Grading& g : grading) {
    const double d = std::abs(x - g.position);
    const double local = d < g.scale ? c * std::sqrt(g.scale * d) : c * (g.scale + kGrowth * (d - g.scale));
    h = std::min(h, local);
  }
  return h;
}


std::vector<GridKey> merged_keys(std::vector<GridKey> keys) {
  std::sort(keys.begin(), keys.end(), [](const GridKey& a, const GridKey& b) { return a.position < b.position; });
  if (keys.empty()) return keys;
  const double span = keys.back().position - keys.front().position;
  std::vector<GridKey> merged;
  for (const GridKey& key : keys) {
    if (!merged.empty() && key.position - merged.back().position <= 1e-9 * span) {
      merged.back().graded = merged.back().graded || key.graded;
      merged.back().far = merged.back().far && key.far;
      continue;
    }
    merged.push_back(key);
  }
  return merged;
}

/// The local scale of each graded key: its distance to the nearest other
/// key, far boundaries not counted unless nothing else is there.
std::vector<Grading> gradings(const std::vector<GridKey>& merged, double max_scale) {
  const double span = merged.back().position - merged.front().position;
  std::vector<Grading> grading;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (!merged[i].graded) continue;
    double scale = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < merged.size(); ++j) {
      if (j == i) continue;
      if (merged[j].far) continue;
      scale = std::min(scale, std::abs(merged[j].position - merged[i].position));
    }
    if (!std::isfinite(scale)) scale = span;
    grading.push_back({merged[i].position, std::min(scale, max_scale)});
  }
  return grading;
}

}  // namespace

double finest_feature(std::vector<GridKey> keys) {
  const std::vector<GridKey> merged = merged_keys(std::move(keys));
  double finest = std::numeric_limits<double>::infinity();
  if (merged.size() < 2) return finest;
  for (const Grading& g : gradings(merged, finest)) finest = std::min(finest, g.scale);
  return finest;
}

std::vector<double> graded_grid(std::vector<GridKey> keys, double density, double max_scale) {
  const std::vector<GridKey> merged = merged_keys(std::move(keys));
  if (merged.empty()) return {};
  if (merged.size() < 2) return {merged.front().position};
  const double span = merged.back().position - merged.front().position;
  const std::vector<Grading> grading = gradings(merged, max_scale);
  const double c = kSpacing / density;

  std::vector<double> lines{merged.front().position};
  std::vector<double> samples, cumulative;
  for (std::size_t k = 0; k + 1 < merged.size(); ++k) {
    const double a = merged[k].position, b = merged[k + 1].position, half = 0.5 * (b - a);
    // Samples crowd geometrically towards both ends (from half the segment
    // down to a trillionth of it), so that the integral of 1/h follows both
    // the square-root grading and the long geometric tails smoothly.
    samples.assign(1, a);
    for (int n = kSamples; n >= 0; --n) samples.push_back(a + half * std::pow(kSampleRatio, -n));
    for (int n = 1; n <= kSamples; ++n) samples.push_back(b - half * std::pow(kSampleRatio, -n));
    samples.push_back(b);
    cumulative.assign(samples.size(), 0.0);
    for (std::size_t n = 0; n + 1 < samples.size(); ++n) {
      const double width = samples[n + 1] - samples[n];
      // Near a key far from the origin the finest samples can round onto the
      // key itself: such an interval has no width and adds nothing, and its
      // spacing is taken at its outer end, where it is not zero.
      if (!(width > 0.0)) {
        cumulative[n + 1] = cumulative[n];
        continue;
      }
      double h = spacing(grading, 0.5 * (samples[n] + samples[n + 1]), c, c * span);
      if (!(h > 0.0)) h = std::max(spacing(grading, samples[n], c, c * span), spacing(grading, samples[n + 1], c, c * span));
      cumulative[n + 1] = cumulative[n] + width / h;
    }
    const double total = cumulative.back();
    if (!(total <= double(kMaxLinesPerAxis)))
      throw GridTooLarge("the cross-section needs more than " + std::to_string(kMaxLinesPerAxis) +
                         " grid lines across one axis: its features differ too much in size");
    const int count = std::max(1, int(std::ceil(total - 1e-9)));
    std::size_t n = 0;
    for (int m = 1; m < count; ++m) {
      const double target = total * m / count;
      while (cumulative[n + 1] < target) ++n;
      const double fraction = (target - cumulative[n]) / (cumulative[n + 1] - cumulative[n]);
      lines.push_back(samples[n] + fraction * (samples[n + 1] - samples[n]));
    }
    lines.push_back(b);
  }
  return lines;
}

}  // namespace tracecalc::solver
