// Node (i, j) sits at (x[i], y[j]); cell (i, j) spans to (x[i+1], y[j+1]).
// A cell of permittivity e and sides dx, dy adds e·dy/(2dx) to the
// conductance of each of its two horizontal edges and e·dx/(2dy) to each
// vertical one; the discrete energy is the sum of conductance·(potential
// difference)² over the edges, and the potential minimizes it with the
// conductor, ground and electric-wall nodes held fixed. Magnetic walls need
// nothing: no cell lies beyond them. A domain of one permittivity is solved
// once, in air, and scaled.
#include "programs/tracecalc/solver/laplace_solve.hpp"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "programs/tracecalc/solver/graded_grid.hpp"

namespace tracecalc::solver {

namespace {

struct Grid {
  std::vector<double> x, y;
};

double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

Grid grid_of(const CrossSection& s, double density) {
  std::vector<GridKey> xs{{0.0, false, false}, {s.x_far, false, true}};
  std::vector<GridKey> ys{{s.y_bottom, false, !s.ground_bottom}, {s.y_top, false, !s.ground_top}};
  auto add = [&](const Block& b) {
    xs.push_back({clamp(b.x0, 0.0, s.x_far), true});
    xs.push_back({clamp(b.x1, 0.0, s.x_far), true});
    ys.push_back({clamp(b.y0, s.y_bottom, s.y_top), true});
    ys.push_back({clamp(b.y1, s.y_bottom, s.y_top), true});
  };
  for (const Conductor& c : s.conductors) add(c.block);
  for (const Dielectric& d : s.dielectrics) add(d.block);
  // Keys on the domain's sides are walls, not edges to grade towards.
  for (GridKey& k : xs) {
    if (k.position <= 0.0 || k.position >= s.x_far) k.graded = false;
    if (k.position >= s.x_far) k.far = true;
  }
  for (GridKey& k : ys) {
    if (k.position <= s.y_bottom || k.position >= s.y_top) k.graded = false;
    if ((k.position <= s.y_bottom && !s.ground_bottom) || (k.position >= s.y_top && !s.ground_top)) k.far = true;
  }
  const double finest_x = finest_feature(xs), finest_y = finest_feature(ys);
  return {graded_grid(xs, density, finest_y), graded_grid(ys, density, finest_x)};
}

/// The index range [first, end) of grid lines within [lo, hi]; lines closer
/// than tol to an end count as inside.
std::pair<std::size_t, std::size_t> lines_within(const std::vector<double>& g, double lo, double hi, double tol) {
  const std::size_t first = std::lower_bound(g.begin(), g.end(), lo - tol) - g.begin();
  const std::size_t end = std::upper_bound(g.begin(), g.end(), hi + tol) - g.begin();
  return {first, std::max(first, end)};
}

}  // namespace

std::size_t grid_nodes(const CrossSection& section, double density) {
  const Grid g = grid_of(section, density);
  return g.x.size() * g.y.size();
}

HalfCapacitance solve_half_capacitance(const CrossSection& s, double density, const std::function<bool()>& stop) {
  const auto stopped = [&] { return stop && stop(); };
  const Grid g = grid_of(s, density);
  const std::size_t nx = g.x.size(), ny = g.y.size();
  if (nx < 2 || ny < 2) throw std::runtime_error("the cross-section has no area to mesh");
  const double tol = 1e-9 * std::max(s.x_far, s.y_top - s.y_bottom);
  auto node = [nx](std::size_t i, std::size_t j) { return j * nx + i; };

  // Fixed potentials: NaN marks a free node.
  std::vector<double> fixed(nx * ny, std::nan(""));
  if (s.ground_bottom)
    for (std::size_t i = 0; i < nx; ++i) fixed[node(i, 0)] = 0.0;
  if (s.ground_top)
    for (std::size_t i = 0; i < nx; ++i) fixed[node(i, ny - 1)] = 0.0;
  if (s.symmetry_plane == Wall::Electric)
    for (std::size_t j = 0; j < ny; ++j) fixed[node(0, j)] = 0.0;
  for (const Conductor& c : s.conductors) {
    const auto [i0, i1] = lines_within(g.x, c.block.x0, c.block.x1, tol);
    const auto [j0, j1] = lines_within(g.y, c.block.y0, c.block.y1, tol);
    for (std::size_t j = j0; j < j1; ++j)
      for (std::size_t i = i0; i < i1; ++i) fixed[node(i, j)] = c.potential;
  }

  // Cell permittivities (the last block containing the centre wins).
  std::vector<double> cell_er((nx - 1) * (ny - 1), 1.0);
  for (const Dielectric& d : s.dielectrics) {
    for (std::size_t j = 0; j + 1 < ny; ++j) {
      const double yc = 0.5 * (g.y[j] + g.y[j + 1]);
      if (yc < d.block.y0 || yc > d.block.y1) continue;
      for (std::size_t i = 0; i + 1 < nx; ++i) {
        const double xc = 0.5 * (g.x[i] + g.x[i + 1]);
        if (xc >= d.block.x0 && xc <= d.block.x1) cell_er[j * (nx - 1) + i] = d.er;
      }
    }
  }

  // Edge conductances, with and without the dielectrics.
  struct Edge {
    std::size_t a, b;
    double air, dielectric;
  };
  std::vector<Edge> edges;
  edges.reserve(2 * nx * ny);
  for (std::size_t j = 0; j < ny; ++j) {
    for (std::size_t i = 0; i + 1 < nx; ++i) {  // horizontal edge (i,j)-(i+1,j)
      const double dx = g.x[i + 1] - g.x[i];
      Edge e{node(i, j), node(i + 1, j), 0.0, 0.0};
      for (std::size_t side = 0; side < 2; ++side) {  // the cells below and above
        if ((side == 0 && j == 0) || (side == 1 && j + 1 == ny)) continue;
        const std::size_t cj = j + side - 1;
        const double w = (g.y[cj + 1] - g.y[cj]) / (2.0 * dx);
        e.air += w;
        e.dielectric += w * cell_er[cj * (nx - 1) + i];
      }
      edges.push_back(e);
    }
  }
  for (std::size_t j = 0; j + 1 < ny; ++j) {
    for (std::size_t i = 0; i < nx; ++i) {  // vertical edge (i,j)-(i,j+1)
      const double dy = g.y[j + 1] - g.y[j];
      Edge e{node(i, j), node(i, j + 1), 0.0, 0.0};
      for (std::size_t side = 0; side < 2; ++side) {  // the cells left and right
        if ((side == 0 && i == 0) || (side == 1 && i + 1 == nx)) continue;
        const std::size_t ci = i + side - 1;
        const double w = (g.x[ci + 1] - g.x[ci]) / (2.0 * dy);
        e.air += w;
        e.dielectric += w * cell_er[j * (nx - 1) + ci];
      }
      edges.push_back(e);
    }
  }

  std::vector<std::ptrdiff_t> unknown(nx * ny, -1);
  std::ptrdiff_t count = 0;
  for (std::size_t n = 0; n < nx * ny; ++n)
    if (std::isnan(fixed[n])) unknown[n] = count++;

  auto energy_capacitance = [&](bool with_dielectric, Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>>& solver,
                                bool analyse) {
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(3 * edges.size());
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(count);
    for (const Edge& e : edges) {
      const double w = with_dielectric ? e.dielectric : e.air;
      const std::ptrdiff_t ua = unknown[e.a], ub = unknown[e.b];
      if (ua >= 0) triplets.emplace_back(ua, ua, w);
      if (ub >= 0) triplets.emplace_back(ub, ub, w);
      if (ua >= 0 && ub >= 0) {
        triplets.emplace_back(std::max(ua, ub), std::min(ua, ub), -w);
      } else if (ua >= 0) {
        rhs[ua] += w * fixed[e.b];
      } else if (ub >= 0) {
        rhs[ub] += w * fixed[e.a];
      }
    }
    Eigen::SparseMatrix<double> A(count, count);
    A.setFromTriplets(triplets.begin(), triplets.end());
    if (analyse) solver.analyzePattern(A);
    solver.factorize(A);
    if (solver.info() != Eigen::Success) throw std::runtime_error("the sparse factorization of the field problem failed");
    const Eigen::VectorXd phi = solver.solve(rhs);
    if (solver.info() != Eigen::Success) throw std::runtime_error("the sparse solve of the field problem failed");
    double q = 0.0;
    for (const Edge& e : edges) {
      const double w = with_dielectric ? e.dielectric : e.air;
      const double pa = unknown[e.a] >= 0 ? phi[unknown[e.a]] : fixed[e.a];
      const double pb = unknown[e.b] >= 0 ? phi[unknown[e.b]] : fixed[e.b];
      q += w * (pa - pb) * (pa - pb);
    }
    return q;
  };

  HalfCapacitance result{};
  result.nodes = nx * ny;
  result.unknowns = std::size_t(count);
  if (count == 0) throw std::runtime_error("the cross-section has no free node to solve for");
  if (stopped()) return result;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver;
  result.air = energy_capacitance(false, solver, true);
  if (stopped()) return result;
  // One permittivity everywhere (stripline) scales the air solution exactly.
  const bool homogeneous =
      std::all_of(cell_er.begin(), cell_er.end(), [&](double er) { return er == cell_er.front(); });
  result.dielectric = homogeneous ? cell_er.front() * result.air : energy_capacitance(true, solver, false);
  return result;
}

}  // namespace tracecalc::solver
