// Test support: a plain, slow, thorough search for the smallest worst
// |reflection| of a ladder of ideal L and C parts, written apart from the
// production fit (its own cascade, its own optimiser: many random starts in
// log values, each polished by restarted Nelder-Mead simplexes) so that the
// two can be held against each other.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace matchchart::independent {

enum class Part { SeriesL, SeriesC, ShuntL, ShuntC };

struct LoadAt {
  double F;  ///< MHz
  std::complex<double> Z;
};

struct Range {
  double low, high;  ///< uH for L, pF for C
};

/// Worst |(Z - Z0)/(Z + Z0)| over the load of the ladder with `values`
/// (uH, pF) on it, with pi = 3.141593 like the program's.
inline double worst_reflection(const std::vector<Part>& parts, const std::vector<double>& values,
                               const std::vector<LoadAt>& load, double Z0) {
  double worst = 0;
  for (const LoadAt& p : load) {
    const double w = 3.141593 * 2 * p.F;  // rad/us: w L(uH) is ohms
    std::complex<double> Z = p.Z;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const std::complex<double> j(0, 1);
      switch (parts[k]) {
        case Part::SeriesL: Z += j * w * values[k]; break;
        case Part::SeriesC: Z += 1.0 / (j * w * values[k] * 1e-6); break;
        case Part::ShuntL: Z = 1.0 / (1.0 / Z + 1.0 / (j * w * values[k])); break;
        case Part::ShuntC: Z = 1.0 / (1.0 / Z + j * w * values[k] * 1e-6); break;
      }
    }
    worst = std::max(worst, std::abs((Z - Z0) / (Z + Z0)));
  }
  return std::isfinite(worst) ? worst : 1e9;
}

struct Found {
  std::vector<double> values;
  double worst = 0;
};

/// `starts` random starts, each a simplex polished and restarted `rounds` times.
inline Found thorough_search(const std::vector<Part>& parts, const std::vector<Range>& ranges,
                             const std::vector<LoadAt>& load, double Z0, int starts, int rounds,
                             std::uint64_t seed = 12345) {
  const std::size_t d = parts.size();
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  auto values_of = [&](const std::vector<double>& s) {
    std::vector<double> v(d);
    for (std::size_t k = 0; k < d; ++k) {
      double t = std::min(1.0, std::max(0.0, s[k]));
      v[k] = ranges[k].low * std::pow(ranges[k].high / ranges[k].low, t);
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
