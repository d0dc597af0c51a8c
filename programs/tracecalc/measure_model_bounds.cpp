// Measures every covered closed-form model against the field solver over
// the bound grid and writes the table model_bounds.cpp reads (whole or not
// at all), then prints the README's model table from the same figures.
// Run once after a model changes:
//   build/tests/tracecalc_measure_model_bounds programs/tracecalc/model_bounds_table.inc
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "programs/tracecalc/cohn_stripline.hpp"
#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/coupled_microstrip.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/model_bounds.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/wheeler_stripline.hpp"

namespace {

using namespace tracecalc;
using solver::Structure;

// Rates closed-form impedance models against the field solver on a grid of W/H and S/H. families()
// pairs each model with the solver geometry it stands for, point_error() reduces one grid point to
// its worst error over permittivities and thicknesses, and main() folds neighbouring points into
// cells and emits one table row per family. Errors travel as per cent, with infinity for a point
// that gave no line and -1 for a cell without any usable corner.
const double kPermittivities[] = {2.2, 4.4, 10.2};
const double kThicknesses[] = {0.02, 0.1};  // t/H of the thick bounds
// Relative error asked of the solver, so 3e-4 is 0.03 %; point_error() falls back to the next
// figure only after a SolveFailure.
constexpr double kAccuracy = 3e-4;
constexpr double kFallbackAccuracy = 1e-3;
constexpr std::size_t kWorkers = 4;

// One row of the output. The name and the thick flag together form the key that model_bound_pct()
// looks up, so changing a name here must go with its callers.
struct Family {
  const char* name;
  bool thick;
  bool two_ratios;
  Structure structure;
  // Reaches the solver's geometry only; the model gets its own flag through cpw(bool), and the two
  // must agree in each row of families().
  bool grounded;
  /// The model's Zo (or Zoe, Zoo) at W/H, S/H on H = 1, er, t/H.
  std::function<std::pair<double, double>(double u, double g, double er, double tn)> impedances;
  bool homogeneous;  ///< stripline: one er is enough
};

/// The worst |Zo error| in per cent at one grid point over the laminates and
/// thicknesses; infinity where the model or the solver cannot give a line.
double point_error(const Family& f, double u, double g) {
  double worst = 0;
  const std::vector<double> thicknesses = f.thick ? std::vector<double>(std::begin(kThicknesses), std::end(kThicknesses))
                                                  : std::vector<double>{0.0};
  for (double er : kPermittivities) {
    // Without air in the cross-section both impedances scale as 1/sqrt(er), so their ratio is the
    // same for every laminate and the first one suffices.
    if (f.homogeneous && er != kPermittivities[0]) continue;
    for (double tn : thicknesses) {
      try {
        // H is 1, so the ratios u and g serve directly as lengths; a family without a second ratio
        // passes a spacing of 0.
        solver::LineGeometry geometry = solver::line_geometry(f.structure, u, f.two_ratios ? g : 0.0, 1.0, er, tn);
        geometry.grounded = f.grounded;
        solver::SolveLimits limits;
        limits.accuracy = kAccuracy;
        solver::LineSolution s;
        try {
          s = solver::solve_line(geometry, limits);
        } catch (const solver::SolveFailure&) {
          limits.accuracy = kFallbackAccuracy;  // a geometry the grid limit keeps from the finer figure
          s = solver::solve_line(geometry, limits);
        }
        // Single lines and CPW return the same impedance twice; the second value is compared only
        // for a coupled pair.
        const auto [even, odd] = f.impedances(u, g, er, tn);
        // A model giving 51 ohms where the solver gives 50 scores |51/50 - 1| * 100 = 2 per cent.
        worst = std::max(worst, std::fabs(even / s.line.Zo - 1) * 100);
        if (solver::is_pair(f.structure)) worst = std::max(worst, std::fabs(odd / s.odd.Zo - 1) * 100);
      } catch (const std::exception&) {
        // One failing laminate or thickness voids the whole point, even if earlier combinations
        // gave a figure. This also catches a failure of the second, coarser solve.
        return INFINITY;
      }
    }
  }
  return worst;
}

std::vector<Family> families() {
  auto hj = [](double u, double, double er, double tn) {
    const double Z = hj_microstrip(u, 1, tn, er).Zo.value();
    return std::pair{Z, Z};
  };
  auto kj = [](double u, double g, double er, double tn) {
    // The quasi-static modes are taken because no frequency enters this comparison.
    const PairModes m = kj_coupled_microstrip(u, g, 1, tn, er).quasi_static;
    return std::pair{m.Zoe.value(), m.Zoo.value()};
  };
  auto cpw = [](bool grounded) {
    // The flag is captured by value because the returned function outlives the call to cpw().
    return [grounded](double u, double g, double er, double tn) {
      const double Z = coplanar_waveguide_with_thickness(u, g, 1, tn, er, grounded).Zo.value();
      return std::pair{Z, Z};
    };
  };
  auto cohn_pair = [](double u, double g, double er, double tn) {
    // The zero-thickness form has no t argument, so tn selects the function as well as the value.
    const StriplinePair p = tn > 0 ? cohn_thick_coupled_stripline(u, g, 1, tn, er) : cohn_coupled_stripline(u, g, 1, er);
    return std::pair{p.Zoe.value(), p.Zoo.value()};
  };
  auto wheeler = [](double u, double, double er, double tn) {
    const double Z = wheeler_stripline(u, 1, tn, er).value();
    return std::pair{Z, Z};
  };
  // The dialogue's 32-bit models, as the command line runs them (stripline
  // from the half spacing, microstrip pairs from H).
  auto classic_microstrip = [](double u, double, double er, double) {
    // The model yields an admittance, hence the reciprocal; narrowing the arguments to float keeps
    // its 32-bit arithmetic in the measurement.
    const double Z = (1.0f / microstrip_single(float(u), 1.0f, float(er)).Y).value();
    return std::pair{Z, Z};
  };
  auto classic_microstrip_pair = [](double u, double g, double er, double) {
    // Both strips get the width u, so line a's Zca and Zpa stand for the even and odd impedances
    // of the symmetric pair.
    const CoupledModes m = microstrip_coupled_modes(float(u), float(u), 1.0f, float(g), float(er));
    return std::pair{double(m.Zca.value()), double(m.Zpa.value())};
  };
  auto classic_stripline = [](double u, double, double er, double) {
    const double Z = (1.0f / stripline_single(float(u), 0.5f, float(er))).value();
    return std::pair{Z, Z};
  };
  auto classic_stripline_pair = [](double u, double g, double er, double) {
    const StriplineCoupled p = stripline_coupled(float(u), float(u), 0.5f, float(g), float(er));
    return std::pair{double((1.0f / p.Yoe_a).value()), double((1.0f / p.Yoo_a).value())};
  };
  auto cohn_single = [](double u, double, double er, double) {
    const double Z = cohn_stripline(u, 1, er).value();
    return std::pair{Z, Z};
  };
  // A name may appear twice, once for each thickness setting. The last flag is true for the
  // stripline structures only.
  return {
      {"classic microstrip", false, false, Structure::Microstrip, false, classic_microstrip, false},
      {"classic microstrip pair", false, true, Structure::CoupledMicrostrip, false, classic_microstrip_pair, false},
      {"classic stripline", false, false, Structure::Stripline, false, classic_stripline, true},
      {"classic stripline pair", false, true, Structure::CoupledStripline, false, classic_stripline_pair, true},
      {"cohn single", false, false, Structure::Stripline, false, cohn_single, true},
      {"hammerstad-jensen", false, false, Structure::Microstrip, false, hj, false},
      {"hammerstad-jensen", true, false, Structure::Microstrip, false, hj, false},
      {"kirschning-jansen", false, true, Structure::CoupledMicrostrip, false, kj, false},
      {"kirschning-jansen", true, true, Structure::CoupledMicrostrip, false, kj, false},
      {"cpw", false, true, Structure::Cpw, false, cpw(false), false},
      {"cpw", true, true, Structure::Cpw, false, cpw(false), false},
      {"grounded-cpw", false, true, Structure::Cpw, true, cpw(true), false},
      {"grounded-cpw", true, true, Structure::Cpw, true, cpw(true), false},
      {"cohn", false, true, Structure::CoupledStripline, false, cohn_pair, true},
      {"cohn", true, true, Structure::CoupledStripline, false, cohn_pair, true},
      {"wheeler", true, false, Structure::Stripline, false, wheeler, true},
  };
}

std::string number(double x) {
  // An infinity would print as a word that is no C++ literal and break the generated initializer;
  // finite values keep three significant digits, so 2.5678 becomes 2.57.
  if (!std::isfinite(x)) return "1e9";
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", x);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tracecalc_measure_model_bounds OUTPUT.inc\n";
    return 2;
  }
  const int n = kBoundGridPoints;
  std::string table;
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
  // The grid, laminates, thicknesses and accuracies are spelled out by hand in this header, so it
  // must be edited together with the constants above and kBoundGrid.
  table += std::string("// Generated by measure_model_bounds.cpp on ") + date +
           ". Grid: W/H and S/H 0.1 0.3 1 3 10 (H = 1); er 2.2 4.4 10.2\n"
           "// (stripline: one er); thick bounds at t/H 0.02 and 0.1. Each cell is the worst |Zo| error (a pair:\n"
           "// either mode) in per cent against the field solver (accuracy 0.03 %, 0.1 % where its grid limit allows no\n"
           "// more) at its corner points where the model computes a line (-1: at none).\n";
  std::string readme = "| model | thickness | W/H | S/H | worst Zo error against the solver |\n|---|---|---|---|---|\n";
  for (const Family& f : families()) {
    std::cerr << f.name << (f.thick ? " (thick)" : "") << "...\n";
    // Four solves at a time: the machine is shared.
    std::vector<std::vector<double>> point(n, std::vector<double>(n, 0.0));
    // A two-ratio family has 25 points; a one-ratio family has 5, all in column 0 of the point
    // matrix.
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < (f.two_ratios ? n : 1); ++j) points.emplace_back(i, j);
    // Each batch is collected before the next starts, so 25 points run as six batches of four and
    // one of a single point. The reference to f stays valid because every job ends within this
    // iteration.
    for (std::size_t first = 0; first < points.size(); first += kWorkers) {
      std::vector<std::future<double>> jobs;
      for (std::size_t k = first; k < std::min(points.size(), first + kWorkers); ++k)
        jobs.push_back(std::async(std::launch::async, point_error, std::cref(f), kBoundGrid[points[k].first],
                                  kBoundGrid[points[k].second]));
      for (std::size_t k = first; k < std::min(points.size(), first + kWorkers); ++k)
        point[points[k].first][points[k].second] = jobs[k - first].get();
    }
    // The fields follow the member order of ModelBounds, since the row is included as its
    // aggregate initializer.
    table += std::string("{\"") + f.name + "\", " + (f.thick ? "true" : "false") + ", " +
             (f.two_ratios ? "true" : "false") + ", {";
    double overall = 0;
    // Five grid points bound four cells along each axis, hence the stop one short of n.
    for (int i = 0; i + 1 < n; ++i) {
      table += i ? ", {" : "{";
      for (int j = 0; j + 1 < n; ++j) {
        // The corners where the model computes a line (the dialogue's 32-bit
        // stripline stops near W/H 5.7); -1 where it computes none.
        std::vector<double> corners = {point[i][0], point[i + 1][0]};
        // With one ratio the corners ignore j, so a row repeats one figure in all four columns and
        // the lookup can read column 0.
        if (f.two_ratios) corners = {point[i][j], point[i + 1][j], point[i][j + 1], point[i + 1][j + 1]};
        // Any measured error exceeds -1, so one finite corner is enough to replace it: corners
        // 0.4, 1.2, infinity and 0.9 give 1.2.
        double cell = -1;
        for (double corner : corners)
          if (std::isfinite(corner)) cell = std::max(cell, corner);
        overall = std::max(overall, cell);
        table += (j ? ", " : "") + number(cell);
      }
      table += "}";
    }
    table += "}},\n";
    readme += std::string("| `") + f.name + "` | " + (f.thick ? "t/H 0.02, 0.1" : "0") + " | 0.1–10 | " +
              (f.two_ratios ? "0.1–10" : "") + " | up to " + number(overall) + " % |\n";
  }
  const std::filesystem::path out = argv[1];
  // The temporary sits beside the target, which keeps the later rename within one directory.
  const std::filesystem::path temporary = out.string() + ".part";
  {
    // The enclosing block ends the stream's life, so the file is closed before it is renamed.
    std::ofstream file(temporary);
    file << table;
    if (!file) {
      std::cerr << "could not write " << temporary << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, out);
  // Progress goes to stderr, leaving stdout with the README table alone, printed once the new file
  // is in place.
  std::cout << readme;
  return 0;
}
