// Test support: a plain, slow, thorough search for the smallest worst
// |reflection| of a ladder of ideal parts (L, C, their series and parallel
// pairs, lines, stubs, transformers), written apart from the production fit
// (its own cascade stepping the impedance from the load, its own optimiser:
// many random starts, each polished by restarted Nelder-Mead simplexes) so
// that the two can be held against each other.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace matchchart::independent {

enum class Part {
  SeriesL, SeriesC, ShuntL, ShuntC,
  SeriesLC, SeriesTank, ShuntLC, ShuntTank,  ///< values L then C
  SeriesLine, ShortedStub, OpenStub,          ///< 50 ohms, v = 1, length in inches
  Transformer                                 ///< impedance ratio n
};

/// How many values a part takes.
inline std::size_t values_of(Part p) {
  return p == Part::SeriesLC || p == Part::SeriesTank || p == Part::ShuntLC || p == Part::ShuntTank ? 2 : 1;
}

struct LoadAt {
  double F;  ///< MHz
  std::complex<double> Z;
};

struct Range {
  double low, high;  ///< uH for L, pF for C, inches, a ratio
  bool linear = false;  ///< lengths are spread evenly, the rest in log
};

/// Worst |(Z - Z0)/(Z + Z0)| over the load of the ladder with `values`
/// (uH, pF, inches, n; a part's values in turn), with pi = 3.141593 and the
/// line's 1.2 degrees per inch-MHz over 39.37 like the program's.
inline double worst_reflection(const std::vector<Part>& parts, const std::vector<double>& values,
                               const std::vector<LoadAt>& load, double Z0) {
  double worst = 0;
  const std::complex<double> j(0, 1);
  for (const LoadAt& p : load) {
    const double w = 3.141593 * 2 * p.F;  // rad/us: w L(uH) is ohms
    std::complex<double> Z = p.Z;
    std::size_t v = 0;
    for (Part part : parts) {
      const double a = values[v], b = values_of(part) == 2 ? values[v + 1] : 0;
      v += values_of(part);
      auto XL = [&](double L) { return j * w * L; };
      auto XC = [&](double C) { return 1.0 / (j * w * C * 1e-6); };
      auto shunt = [&](std::complex<double> Zp) { Z = 1.0 / (1.0 / Z + 1.0 / Zp); };
      const double theta = a * 1.2 * p.F / 39.37 * 3.141593 / 180;
      switch (part) {
        case Part::SeriesL: Z += XL(a); break;
        case Part::SeriesC: Z += XC(a); break;
        case Part::ShuntL: shunt(XL(a)); break;
        case Part::ShuntC: shunt(XC(a)); break;
        case Part::SeriesLC: Z += XL(a) + XC(b); break;
        case Part::SeriesTank: Z += 1.0 / (1.0 / XL(a) + 1.0 / XC(b)); break;
        case Part::ShuntLC: shunt(XL(a) + XC(b)); break;
        case Part::ShuntTank: shunt(1.0 / (1.0 / XL(a) + 1.0 / XC(b))); break;
        case Part::SeriesLine: Z = 50.0 * (Z + j * 50.0 * std::tan(theta)) / (50.0 + j * Z * std::tan(theta)); break;
        case Part::ShortedStub: shunt(j * 50.0 * std::tan(theta)); break;
        case Part::OpenStub: shunt(-j * 50.0 / std::tan(theta)); break;
        case Part::Transformer: Z *= a; break;
      }
    }
    const double G = std::abs((Z - Z0) / (Z + Z0));
    if (!std::isfinite(G)) return 1e9;  // no figure: the worst there is
    worst = std::max(worst, G);
  }
  return worst;
}

struct Found {
  std::vector<double> values;
  double worst = 0;
};

/// `starts` random starts, each a simplex polished and restarted `rounds` times.
inline Found thorough_search(const std::vector<Part>& parts, const std::vector<Range>& ranges,
                             const std::vector<LoadAt>& load, double Z0, int starts, int rounds,
                             std::uint64_t seed = 12345) {
  const std::size_t d = ranges.size();
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  auto values_of = [&](const std::vector<double>& s) {
    std::vector<double> v(d);
    for (std::size_t k = 0; k < d; ++k) {
      double t = std::min(1.0, std::max(0.0, s[k]));
      v[k] = ranges[k].linear ? ranges[k].low + (ranges[k].high - ranges[k].low) * t
                              : ranges[k].low * std::pow(ranges[k].high / ranges[k].low, t);
    }
    return v;
  };
  auto cost = [&](const std::vector<double>& s) { return worst_reflection(parts, values_of(s), load, Z0); };
  Found best{{}, 1e18};
  for (int start = 0; start < starts; ++start) {
    std::vector<double> x(d);
    for (double& c : x) c = unit(random);
    double fx = cost(x);
    double step = 0.1;
    for (int round = 0; round < rounds; ++round, step *= 0.3) {
      std::vector<std::vector<double>> simplex{x};
      std::vector<double> f{fx};
      for (std::size_t k = 0; k < d; ++k) {
        std::vector<double> y = x;
        y[k] += y[k] + step <= 1 ? step : -step;
        simplex.push_back(y);
        f.push_back(cost(y));
      }
      for (int iteration = 0; iteration < 150 * static_cast<int>(d); ++iteration) {
        std::vector<std::size_t> order(d + 1);
        for (std::size_t k = 0; k <= d; ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
        const std::size_t lo = order[0], hi = order[d], second = order[d - 1];
        std::vector<double> centre(d, 0);
        for (std::size_t k = 0; k <= d; ++k)
          if (k != hi)
            for (std::size_t j = 0; j < d; ++j) centre[j] += simplex[k][j] / static_cast<double>(d);
        auto along = [&](double t) {
          std::vector<double> y(d);
          for (std::size_t j = 0; j < d; ++j)
            y[j] = std::min(1.0, std::max(0.0, centre[j] + t * (simplex[hi][j] - centre[j])));
          return y;
        };
        std::vector<double> r = along(-1);
        double fr = cost(r);
        if (fr < f[lo]) {
          std::vector<double> e = along(-2);
          double fe = cost(e);
          if (fe < fr) simplex[hi] = e, f[hi] = fe;
          else simplex[hi] = r, f[hi] = fr;
        } else if (fr < f[second]) {
          simplex[hi] = r, f[hi] = fr;
        } else {
          std::vector<double> c = along(fr < f[hi] ? -0.5 : 0.5);
          double fc = cost(c);
          if (fc < std::min(fr, f[hi])) {
            simplex[hi] = c, f[hi] = fc;
          } else {
            for (std::size_t k = 0; k <= d; ++k)
              if (k != lo) {
                for (std::size_t j = 0; j < d; ++j) simplex[k][j] = simplex[lo][j] + 0.5 * (simplex[k][j] - simplex[lo][j]);
                f[k] = cost(simplex[k]);
              }
          }
        }
      }
      std::size_t lo = static_cast<std::size_t>(std::min_element(f.begin(), f.end()) - f.begin());
      x = simplex[lo];
      fx = f[lo];
    }
    if (fx < best.worst) best = {values_of(x), fx};
  }
  return best;
}

}  // namespace matchchart::independent
