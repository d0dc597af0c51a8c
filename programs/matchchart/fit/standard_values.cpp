// A standard value is a whole-number mantissa of two (E12, E24) or three
// (E48, E96) digits times a power of ten; it is built from those integers so
// that 6.8 pF is the float nearest 6.8, not 68 * 0.1 rounded twice.
// E48 is every second value of E96.
#include "programs/matchchart/fit/standard_values.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "portable_math/elementary.hpp"

namespace matchchart {
namespace {

constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
                        147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
                        215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                        316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
                        464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
                        681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

/// The mantissas and their number of digits.
std::vector<int> mantissas(ESeries series, int* digits) {
  switch (series) {
    case ESeries::E12: *digits = 2; return {std::begin(kE12), std::end(kE12)};
    case ESeries::E24: *digits = 2; return {std::begin(kE24), std::end(kE24)};
    case ESeries::E48: {
      *digits = 3;
      std::vector<int> out;
      for (std::size_t i = 0; i < std::size(kE96); i += 2) out.push_back(kE96[i]);
      return out;
    }
    case ESeries::E96: *digits = 3; return {std::begin(kE96), std::end(kE96)};
  }
  *digits = 2;
  return {};
}

/// 10^|exponent| by repeated multiplication: exact up to 10^22, which covers
/// every part value (a rounded power beyond is still the same on every build).
double power_of_ten(int exponent) {
  double power = 1;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power *= 10;
  return power;
}

/// mantissa * 10^exponent, exactly rounded once.
float scaled(int mantissa, int exponent) {
  double power = power_of_ten(exponent);
  return static_cast<float>(exponent >= 0 ? mantissa * power : mantissa / power);
}

/// The e with 10^e <= value < 10^(e+1), 10^e for e < 0 being the double
/// nearest it (as 0.001 is read): the logarithm gives it to within one, and
/// comparisons with the powers settle it, at exact powers of ten too.
int decade_of(double value) {
  int e = static_cast<int>(std::floor(portable_math::log10(value)));
  auto power = [](int k) { return k >= 0 ? power_of_ten(k) : 1 / power_of_ten(k); };
  while (value < power(e)) --e;
  while (value >= power(e + 1)) ++e;
  return e;
}

}  // namespace

std::optional<ESeries> e_series(std::string_view name) {
  if (name == "E12") return ESeries::E12;
  if (name == "E24") return ESeries::E24;
  if (name == "E48") return ESeries::E48;
  if (name == "E96") return ESeries::E96;
  return std::nullopt;
}

const char* e_series_name(ESeries series) {
  switch (series) {
    case ESeries::E12: return "E12";
    case ESeries::E24: return "E24";
    case ESeries::E48: return "E48";
    case ESeries::E96: return "E96";
  }
  return "?";
}

std::vector<double> decade_values(ESeries series) {
  int digits = 0;
  std::vector<double> out;
  for (int m : mantissas(series, &digits)) out.push_back(m / (digits == 2 ? 10.0 : 100.0));
  return out;
}

Neighbours standard_neighbours(ESeries series, double value) {
  if (!(value > 0) || !std::isfinite(value)) {
    auto same = static_cast<float>(value);
    return {same, same, same};
  }
  int digits = 0;
  std::vector<int> ms = mantissas(series, &digits);
  // The decade of the value, with the mantissa's digits before the point:
  // 7.317 pF in E24 is 73.17 * 10^-1.
  int exponent = decade_of(value) - (digits - 1);
  auto at = [&](std::ptrdiff_t k) {
    // k indexes the series across decades: k = size is 10^digits of the next one.
    std::ptrdiff_t size = static_cast<std::ptrdiff_t>(ms.size());
    std::ptrdiff_t decade = k >= 0 ? k / size : -((-k + size - 1) / size);
    return scaled(ms[static_cast<std::size_t>(k - decade * size)], exponent + static_cast<int>(decade));
  };
  // Walk from a value surely below to the first at or above.
  std::ptrdiff_t k = -static_cast<std::ptrdiff_t>(ms.size());
  while (at(k + 1) <= value) ++k;
  Neighbours n;
  n.below = at(k);
  n.above = n.below == static_cast<float>(value) ? n.below : at(k + 1);
  n.nearest = portable_math::log(value / n.below) <= portable_math::log(n.above / value) ? n.below : n.above;
  return n;
}

bool is_standard_part(SectionParameter parameter) {
  return parameter == SectionParameter::C || parameter == SectionParameter::L || parameter == SectionParameter::R;
}

NetworkAnswer standard_network(const Network& fitted, const std::vector<LoadPoint>& points, double Z0,
                               ESeries series) {
  struct Part {
    std::size_t section;
    SectionParameter parameter;
    Neighbours neighbours;
  };
  std::vector<Part> parts;
  for (std::size_t s = 0; s < fitted.size(); ++s)
    for (SectionParameter q : free_parameters(fitted[s].kind))
      if (is_standard_part(q))
        parts.push_back({s, q, standard_neighbours(series, parameter_value(fitted[s].values, q))});

  NetworkAnswer best;
  bool any = false;
  const unsigned combinations = 1u << parts.size();
  for (unsigned mask = 0; mask < combinations; ++mask) {
    Network trial = fitted;
    bool repeated = false;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      bool up = (mask >> p) & 1u;
      const Neighbours& n = parts[p].neighbours;
      if (up && n.above == n.below) repeated = true;
      parameter_value(trial[parts[p].section].values, parts[p].parameter) = up ? n.above : n.below;
    }
    if (repeated) continue;
    NetworkAnswer answer = evaluate_network(trial, points, Z0);
    if (!any || answer.worst_vswr < best.worst_vswr) {
      best = std::move(answer);
      any = true;
    }
  }
  return best;
}

namespace {

/// Every standard value inside `range`, ascending; the neighbours of the
/// range when it holds none.
std::vector<float> values_inside(ESeries series, Bounds range) {
  std::vector<float> out;
  float v = standard_neighbours(series, range.low).above;
  while (v <= static_cast<float>(range.high) && out.size() < 100000) {
    out.push_back(v);
    v = standard_neighbours(series, std::nextafter(v, HUGE_VALF)).above;
  }
  if (out.empty()) {
    Neighbours n = standard_neighbours(series, range.low);
    out = {n.below, n.above};
  }
  return out;
}

}  // namespace

NetworkAnswer best_standard_network(const std::vector<Network>& optima, const std::vector<LoadPoint>& points,
                                    double Z0, ESeries series, PartQuality quality, const FitBounds& bounds,
                                    std::size_t* from) {
  const bool lossy = std::isfinite(quality.QL) || std::isfinite(quality.QC);
  NetworkAnswer best;
  double best_figure = HUGE_VAL;
  bool any = false;
  for (std::size_t o = 0; o < optima.size(); ++o) {
    const Network& fitted = optima[o];
    struct Part {
      std::size_t section;
      SectionParameter parameter;
      std::vector<float> values;  ///< the series inside the part's bounds
      std::ptrdiff_t at;          ///< the index of the fitted value's lower neighbour
    };
    std::vector<Part> parts;
    for (std::size_t s = 0; s < fitted.size(); ++s)
      for (SectionParameter q : free_parameters(fitted[s].kind))
        if (is_standard_part(q)) {
          Part p{s, q, values_inside(series, parameter_bounds(bounds, q, fitted[s].values, points)), 0};
          const float value = parameter_value(fitted[s].values, q);
          p.at = std::upper_bound(p.values.begin(), p.values.end(), value) - p.values.begin() - 1;
          parts.push_back(std::move(p));
        }
    auto figure_of = [&](const std::vector<std::ptrdiff_t>& pick, NetworkAnswer* answer) {
      Network trial = fitted;
      for (std::size_t p = 0; p < parts.size(); ++p)
        parameter_value(trial[parts[p].section].values, parts[p].parameter) = parts[p].values[static_cast<std::size_t>(pick[p])];
      *answer = evaluate_network(trial, points, Z0);
      return lossy ? evaluate_with_losses(trial, points, Z0, quality).worst_vswr : answer->worst_vswr;
    };
    auto inside = [&](const std::vector<std::ptrdiff_t>& pick) {
      for (std::size_t p = 0; p < parts.size(); ++p)
        if (pick[p] < 0 || pick[p] >= static_cast<std::ptrdiff_t>(parts[p].values.size())) return false;
      return true;
    };
    // Moves of every part by `reach` steps or fewer at once (one part at a
    // time when there are more than four).
    auto moves = [&](int reach) {
      std::vector<std::vector<std::ptrdiff_t>> out;
      if (parts.size() > 4) {
        for (std::size_t p = 0; p < parts.size(); ++p)
          for (int step = -reach; step <= reach; ++step)
            if (step != 0) {
              std::vector<std::ptrdiff_t> m(parts.size(), 0);
              m[p] = step;
              out.push_back(m);
            }
        return out;
      }
      std::vector<std::ptrdiff_t> m(parts.size(), -reach);
      while (true) {
        if (std::any_of(m.begin(), m.end(), [](std::ptrdiff_t k) { return k != 0; })) out.push_back(m);
        std::size_t p = 0;
        while (p < m.size() && ++m[p] > reach) m[p++] = -reach;
        if (p == m.size()) break;
      }
      return out;
    };
    // The values around the fitted ones (two below and two above), then
    // steps to a better neighbour while there is one.
    std::vector<std::ptrdiff_t> here(parts.size());
    for (std::size_t p = 0; p < parts.size(); ++p) here[p] = parts[p].at;
    NetworkAnswer answer;
    std::vector<std::ptrdiff_t> centre = here;
    double here_figure = HUGE_VAL;
    NetworkAnswer here_answer;
    for (const std::vector<std::ptrdiff_t>& m : moves(2)) {
      std::vector<std::ptrdiff_t> trial = centre;
      for (std::size_t p = 0; p < parts.size(); ++p) trial[p] += m[p] + (m[p] < 0 ? 1 : 0);
      if (!inside(trial)) continue;
      const double f = figure_of(trial, &answer);
      if (f < here_figure) here_figure = f, here = trial, here_answer = answer;
    }
    if (parts.empty() || !std::isfinite(here_figure)) {
      // Nothing to choose, or no figure anywhere near: the fitted values' lower neighbours.
      here_figure = HUGE_VAL;
      here_answer = evaluate_network(fitted, points, Z0);
      if (!parts.empty() && inside(centre)) here_figure = figure_of(centre, &here_answer);
    }
    // Valleys run across the series' grid: small networks step farther.
    const std::vector<std::vector<std::ptrdiff_t>> steps = moves(parts.size() <= 2 ? 4 : parts.size() == 3 ? 2 : 1);
    for (bool better = !parts.empty(); better;) {
      better = false;
      for (const std::vector<std::ptrdiff_t>& m : steps) {
        std::vector<std::ptrdiff_t> trial = here;
        for (std::size_t p = 0; p < parts.size(); ++p) trial[p] += m[p];
        if (!inside(trial)) continue;
        const double f = figure_of(trial, &answer);
        if (f < here_figure) {
          here_figure = f, here = trial, here_answer = answer;
          better = true;
        }
      }
    }
    if (!any || here_figure < best_figure) {
      best = std::move(here_answer);
      best_figure = here_figure;
      any = true;
      if (from) *from = o;
    }
  }
  return best;
}

}  // namespace matchchart
