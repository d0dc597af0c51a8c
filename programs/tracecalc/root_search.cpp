// Brent's zero finder (inverse quadratic interpolation, secant, bisection)
// on g(x) = f(x) - target, on the first bracket of neighbouring defined
// samples. An evaluation that fails inside the bracket is
// replaced by the midpoint; if the midpoint fails too the search ends with
// the best point it has.
#include "programs/tracecalc/root_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracecalc {

namespace {

/// A point and the function's value (or its distance from the target).
struct Sample {
  double x;
  double g;
};

constexpr int kEdgeSteps = 16;

/// Brent's method on a bracket with g(a)·g(b) <= 0.
void narrow(const PartialFunction& f, double target, Sample lo, Sample hi, double value_tolerance,
            double x_tolerance, RootSearch& out) {
  const double eps = std::numeric_limits<double>::epsilon();
  double a = lo.x, fa = lo.g, b = hi.x, fb = hi.g;
  double c = a, fc = fa, d = b - a, e = d;
  for (int iteration = 0; iteration < 200; ++iteration) {
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b; b = c; c = a;
      fa = fb; fb = fc; fc = fa;
    }
    const double tol = 2.0 * eps * std::fabs(b) + 0.5 * x_tolerance;
    const double half = 0.5 * (c - b);
    if (std::fabs(half) <= tol || std::fabs(fb) <= value_tolerance) break;

    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      double s = fb / fa, p, q;
      if (a == c) {
        p = 2.0 * half * s;
        q = 1.0 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2.0 * half * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0) q = -q; else p = -p;
      if (2.0 * p < std::min(3.0 * half * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = half;
        e = d;
      }
    } else {
      d = half;
      e = d;
    }
    a = b;
    fa = fb;
    double next = std::fabs(d) > tol ? b + d : b + (half > 0 ? tol : -tol);
    std::optional<double> value = f(next);
    if (!value) {
      next = b + half;  // the midpoint of the bracket
      value = f(next);
      if (!value) break;
    }
    b = next;
    fb = *value - target;
  }
  out.x = b;
  out.value = fb + target;
  out.other_value = fc + target;
}

}  // namespace

RootSearch find_root(const PartialFunction& f, double target, double lo, double hi, int points,
                     double value_tolerance, double x_tolerance) {
  RootSearch out;
  points = std::max(points, 2);
  std::optional<Sample> previous;  // the last defined sample, while the run lasts
  double previous_x = lo;
  bool previous_defined = false;

  auto take = [&](double x, double value) {
    if (!out.any_defined) {
      out.any_defined = true;
      out.defined_lo = x;
      out.value_min = out.value_max = value;
    }
    out.defined_hi = std::max(out.defined_hi, x);
    out.value_min = std::min(out.value_min, value);
    out.value_max = std::max(out.value_max, value);
    const Sample here{x, value - target};
    if (!out.bracketed) {
      if (here.g == 0) {
        out.bracketed = true;
        out.x = x;
        out.value = out.other_value = value;
      } else if (previous && (previous->g < 0) != (here.g < 0)) {
        out.bracketed = true;
        narrow(f, target, *previous, here, value_tolerance, x_tolerance, out);
      }
    }
    previous = here;
  };
  // Between a defined and an undefined scan point, bisection finds the last
  // defined point near the edge, so a target just inside a model's limit is
  // not lost between two scan points.
  auto edge = [&](double defined_x, double undefined_x) -> std::optional<Sample> {
    std::optional<Sample> best;
    for (int step = 0; step < kEdgeSteps; ++step) {
      const double mid = 0.5 * (defined_x + undefined_x);
      if (std::optional<double> value = f(mid)) {
        defined_x = mid;
        best = Sample{mid, *value};
      } else {
        undefined_x = mid;
      }
    }
    return best;
  };

  for (int i = 0; i < points && !out.bracketed; ++i) {
    const double x = i == points - 1 ? hi : lo + (hi - lo) * i / (points - 1);
    std::optional<double> value = f(x);
    if (value && i > 0 && !previous_defined) {
      if (std::optional<Sample> e = edge(x, previous_x)) take(e->x, e->g);
    }
    if (out.bracketed) break;
    if (!value && previous_defined) {
      if (std::optional<Sample> e = edge(previous_x, x)) take(e->x, e->g);
      previous.reset();
    }
    if (value) take(x, *value);
    previous_defined = value.has_value();
    previous_x = x;
  }
  return out;
}

}  // namespace tracecalc
