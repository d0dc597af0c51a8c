// Node (i, j) sits at (x[i], y[j]); cell (i, j) spans to (x[i+1], y[j+1]).
// A cell of permittivity e and sides dx, dy adds e·dy/(2dx) to the
// conductance of each of its two horizontal edges and e·dx/(2dy) to each
// vertical one; the discrete energy is the sum of conductance·(potential
// difference)² over the edges, and the potential minimizes it with the
// conductor, ground and electric-wall nodes held fixed. Magnetic walls need
// nothing: no cell lies beyond them. A domain of one permittivity is solved
// once, in air, and scaled. Two coupled lines are two right-hand sides on
// each factorization.
#include "programs/tracecalc/solver/laplace_solve.hpp"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "programs/tracecalc/solver/graded_grid.hpp"

namespace tracecalc::solver {

namespace {

struct Grid {
  std::vector<double> x, y;
};

double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
Grid grid_of(const CrossSection& s, double density) {
  const bool whole = s.x_left < 0.0;
  std::vector<GridKey> xs{{s.x_left, false, whole}, {s.x_far, false, true}};
  std::vector<GridKey> ys{{s.y_bottom, false, !s.ground_bottom}, {s.y_top, false, !s.ground_top}};
  auto add = [&](const Block& b) {
    xs.push_back({clamp(b.x0, s.x_left, s.x_far), true});
    xs.push_back({clamp(b.x1, s.x_left, s.x_far), true});
    ys.push_back({clamp(b.y0, s.y_bottom, s.y_top), true});
    ys.push_back({clamp(b.y1, s.y_bottom, s.y_top), true});
  };
  for (const Conductor& c : s.conductors) add(c.block);
  for (const Dielectric& d : s.dielectrics) add(d.block);
  // Keys on the domain's sides are walls, not edges to grade towards.
  for (GridKey& k : xs) {
    if (k.position <= s.x_left || k.position >= s.x_far) k.graded = false;
    if (k.position >= s.x_far || (whole && k.position <= s.x_left)) k.far = true;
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

struct Edge {
  std::size_t a, b;
  double air, dielectric;
};

/// The discrete problem of a section: which nodes are held and at what
/// potential for each excitation, and the edge conductances.
struct Discrete {
  std::size_t nodes = 0;
  /// One vector per excitation: the held potential of each node, NaN free.
  std::vector<std::vector<double>> fixed;
  std::vector<Edge> edges;
  std::vector<std::ptrdiff_t> unknown;
  std::ptrdiff_t count = 0;
  bool homogeneous = false;
  double er = 1.0;  ///< the one permittivity of a homogeneous section
  Grid grid;
  std::vector<double> cell_er, cell_tand;
};

/// The excitations: with `terminals`, line 1 at 1 then line 2 at 1 (the
/// other conductors at 0); without, each conductor at its own potential.
Discrete discretize(const CrossSection& s, double density, bool terminals) {
  const Grid g = grid_of(s, density);
  const std::size_t nx = g.x.size(), ny = g.y.size();
  if (nx < 2 || ny < 2) throw std::runtime_error("the cross-section has no area to mesh");
  const double tol = 1e-9 * std::max(s.x_far - s.x_left, s.y_top - s.y_bottom);
  auto node = [nx](std::size_t i, std::size_t j) { return j * nx + i; };
  Discrete d;
  d.nodes = nx * ny;

  // Fixed potentials: NaN marks a free node.
  const std::size_t excitations = terminals ? 2 : 1;
  std::vector<double> base(nx * ny, std::nan(""));
  if (s.ground_bottom)
    for (std::size_t i = 0; i < nx; ++i) base[node(i, 0)] = 0.0;
  if (s.ground_top)
    for (std::size_t i = 0; i < nx; ++i) base[node(i, ny - 1)] = 0.0;
  if (s.symmetry_plane == Wall::Electric && s.x_left >= 0.0)
    for (std::size_t j = 0; j < ny; ++j) base[node(0, j)] = 0.0;
  d.fixed.assign(excitations, base);
  for (const Conductor& c : s.conductors) {
    const auto [i0, i1] = lines_within(g.x, c.block.x0, c.block.x1, tol);
    const auto [j0, j1] = lines_within(g.y, c.block.y0, c.block.y1, tol);
    for (std::size_t e = 0; e < excitations; ++e) {
      const double v = !terminals ? c.potential : (c.potential != 0.0 && c.terminal == int(e) + 1 ? 1.0 : 0.0);
      for (std::size_t j = j0; j < j1; ++j)
        for (std::size_t i = i0; i < i1; ++i) d.fixed[e][node(i, j)] = v;
    }
  }

  // Cell permittivities (the last block containing the centre wins).
  std::vector<double> cell_er((nx - 1) * (ny - 1), 1.0), cell_tand((nx - 1) * (ny - 1), 0.0);
  for (const Dielectric& block : s.dielectrics) {
    for (std::size_t j = 0; j + 1 < ny; ++j) {
      const double yc = 0.5 * (g.y[j] + g.y[j + 1]);
      if (yc < block.block.y0 || yc > block.block.y1) continue;
      for (std::size_t i = 0; i + 1 < nx; ++i) {
        const double xc = 0.5 * (g.x[i] + g.x[i + 1]);
        if (xc >= block.block.x0 && xc <= block.block.x1) {
          cell_er[j * (nx - 1) + i] = block.er;
          cell_tand[j * (nx - 1) + i] = block.tand;
        }
      }
    }
  }
  d.homogeneous = std::all_of(cell_er.begin(), cell_er.end(), [&](double er) { return er == cell_er.front(); });
  d.er = cell_er.front();

  // Edge conductances, with and without the dielectrics.
  d.edges.reserve(2 * nx * ny);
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
      d.edges.push_back(e);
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
      d.edges.push_back(e);
    }
  }

  d.unknown.assign(nx * ny, -1);
  for (std::size_t n = 0; n < nx * ny; ++n)
    if (std::isnan(d.fixed[0][n])) d.unknown[n] = d.count++;
  if (d.count == 0) throw std::runtime_error("the cross-section has no free node to solve for");
  d.grid = g;
  d.cell_er = std::move(cell_er);
  d.cell_tand = std::move(cell_tand);
  return d;
}

/// Each grid line's motion as the conductors recede: +1 or −1 along its
/// axis, 0 for a line on no conductor face; false where a line is the face
/// of two conductors receding opposite ways (or both faces of one).
bool recession_of(const CrossSection& s, const Grid& g, std::vector<int>& mx, std::vector<int>& my) {
  const double tol = 1e-9 * std::max(s.x_far - s.x_left, s.y_top - s.y_bottom);
  mx.assign(g.x.size(), 0);
  my.assign(g.y.size(), 0);
  bool sound = true;
  auto mark = [&](std::vector<int>& m, const std::vector<double>& lines, double at, int way) {
    const std::size_t k = std::lower_bound(lines.begin(), lines.end(), at - tol) - lines.begin();
    if (k >= lines.size() || std::abs(lines[k] - at) > tol) return;
    if (m[k] != 0 && m[k] != way) sound = false;
    m[k] = way;
  };
  for (const Conductor& c : s.conductors) {
    if (c.block.x0 > s.x_left + tol) mark(mx, g.x, c.block.x0, +1);
    if (c.block.x1 < s.x_far - tol) mark(mx, g.x, c.block.x1, -1);
    if (c.block.y0 > s.y_bottom + tol) mark(my, g.y, c.block.y0, +1);
    if (c.block.y1 < s.y_top - tol) mark(my, g.y, c.block.y1, -1);
  }
  if (s.ground_bottom) my.front() = -1;
  if (s.ground_top) my.back() = +1;
  return sound;
}

/// Σ over cells of ε-weighted energies: the energy, the energy weighted by
/// each cell's loss tangent, and (in air) the energy's derivative as the
/// lines of `mx`, `my` move by one unit each. A cell of sides dx, dy holds
/// dy/(2dx)·(Δφ² of its two horizontal edges) + dx/(2dy)·(Δφ² of its two
/// vertical ones), so d/d(dx) = −dy/(2dx²)·Σh + 1/(2dy)·Σv.
struct CellSums {
  double energy = 0.0, lossy = 0.0, recession = 0.0;
};
CellSums cell_sums(const Discrete& d, const std::vector<double>& phi, bool with_dielectric, const std::vector<int>* mx,
                   const std::vector<int>* my) {
  const std::vector<double>&x = d.grid.x, &y = d.grid.y;
  const std::size_t nx = x.size(), ny = y.size();
  CellSums sums;
  for (std::size_t j = 0; j + 1 < ny; ++j) {
    for (std::size_t i = 0; i + 1 < nx; ++i) {
      const double dx = x[i + 1] - x[i], dy = y[j + 1] - y[j];
      const double p00 = phi[j * nx + i], p10 = phi[j * nx + i + 1], p01 = phi[(j + 1) * nx + i],
                   p11 = phi[(j + 1) * nx + i + 1];
      const double h = (p00 - p10) * (p00 - p10) + (p01 - p11) * (p01 - p11);
      const double v = (p00 - p01) * (p00 - p01) + (p10 - p11) * (p10 - p11);
      const std::size_t cell = j * (nx - 1) + i;
      const double er = with_dielectric ? d.cell_er[cell] : 1.0;
      const double e = er * (dy / (2.0 * dx) * h + dx / (2.0 * dy) * v);
      sums.energy += e;
      sums.lossy += e * d.cell_tand[cell];
      if (mx && my) {
        // The cell's sides change as its bounding lines move.
        const double ddx = double((*mx)[i + 1] - (*mx)[i]), ddy = double((*my)[j + 1] - (*my)[j]);
        if (ddx != 0.0) sums.recession += ddx * er * (-dy / (2.0 * dx * dx) * h + v / (2.0 * dy));
        if (ddy != 0.0) sums.recession += ddy * er * (h / (2.0 * dx) - dx / (2.0 * dy * dy) * v);
      }
    }
  }
  return sums;
}

using Factorization = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>>;

/// The mutual energies E[a][b] = Σ w·Δφa·Δφb of the excitations, with the
/// dielectrics or in air, on one factorization (`analyse`: its pattern is
/// new).
std::vector<std::vector<double>> energies(const Discrete& d, bool with_dielectric, Factorization& solver,
                                          bool analyse, std::vector<double>* potential = nullptr) {
  const std::size_t excitations = d.fixed.size();
  std::vector<Eigen::Triplet<double>> triplets;
  triplets.reserve(3 * d.edges.size());
  std::vector<Eigen::VectorXd> rhs(excitations, Eigen::VectorXd::Zero(d.count));
  for (const Edge& e : d.edges) {
    const double w = with_dielectric ? e.dielectric : e.air;
    const std::ptrdiff_t ua = d.unknown[e.a], ub = d.unknown[e.b];
    if (ua >= 0) triplets.emplace_back(ua, ua, w);
    if (ub >= 0) triplets.emplace_back(ub, ub, w);
    if (ua >= 0 && ub >= 0) {
      triplets.emplace_back(std::max(ua, ub), std::min(ua, ub), -w);
    } else if (ua >= 0) {
      for (std::size_t x = 0; x < excitations; ++x) rhs[x][ua] += w * d.fixed[x][e.b];
    } else if (ub >= 0) {
      for (std::size_t x = 0; x < excitations; ++x) rhs[x][ub] += w * d.fixed[x][e.a];
    }
  }
  Eigen::SparseMatrix<double> A(d.count, d.count);
  A.setFromTriplets(triplets.begin(), triplets.end());
  if (analyse) solver.analyzePattern(A);
  solver.factorize(A);
  if (solver.info() != Eigen::Success) throw std::runtime_error("the sparse factorization of the field problem failed");
  std::vector<Eigen::VectorXd> phi;
  for (std::size_t x = 0; x < excitations; ++x) {
    phi.push_back(solver.solve(rhs[x]));
    if (solver.info() != Eigen::Success) throw std::runtime_error("the sparse solve of the field problem failed");
  }
  std::vector<std::vector<double>> E(excitations, std::vector<double>(excitations, 0.0));
  std::vector<double> delta(excitations);
  for (const Edge& e : d.edges) {
    const double w = with_dielectric ? e.dielectric : e.air;
    for (std::size_t x = 0; x < excitations; ++x) {
      const double pa = d.unknown[e.a] >= 0 ? phi[x][d.unknown[e.a]] : d.fixed[x][e.a];
      const double pb = d.unknown[e.b] >= 0 ? phi[x][d.unknown[e.b]] : d.fixed[x][e.b];
      delta[x] = pa - pb;
    }
    for (std::size_t x = 0; x < excitations; ++x)
      for (std::size_t y = x; y < excitations; ++y) E[x][y] += w * delta[x] * delta[y];
  }
  for (std::size_t x = 0; x < excitations; ++x)
    for (std::size_t y = 0; y < x; ++y) E[x][y] = E[y][x];
  if (potential) {
    potential->resize(d.nodes);
    for (std::size_t n = 0; n < d.nodes; ++n) (*potential)[n] = d.unknown[n] >= 0 ? phi[0][d.unknown[n]] : d.fixed[0][n];
  }
  return E;
}

}  // namespace

std::size_t grid_nodes(const CrossSection& section, double density) {
  const Grid g = grid_of(section, density);
  return g.x.size() * g.y.size();
}

HalfCapacitance solve_half_capacitance(const CrossSection& s, double density, const std::function<bool()>& stop) {
  const auto stopped = [&] { return stop && stop(); };
  const Discrete d = discretize(s, density, false);
  HalfCapacitance result{};
  result.nodes = d.nodes;
  result.unknowns = std::size_t(d.count);
  if (stopped()) return result;
  Factorization solver;
  std::vector<double> phi;
  result.air = energies(d, false, solver, true, &phi)[0][0];
  std::vector<int> mx, my;
  const bool recedes = recession_of(s, d.grid, mx, my);
  const CellSums air = cell_sums(d, phi, false, &mx, &my);
  result.air_recession = recedes ? air.recession : std::nan("");
  if (stopped()) return result;
  // One permittivity everywhere (stripline) scales the air solution exactly.
  if (d.homogeneous) {
    result.dielectric = d.er * result.air;
    const CellSums shares = cell_sums(d, phi, true, nullptr, nullptr);
    result.loss_tangent = shares.lossy / shares.energy;
    return result;
  }
  result.dielectric = energies(d, true, solver, false, &phi)[0][0];
  const CellSums dielectric = cell_sums(d, phi, true, nullptr, nullptr);
  result.loss_tangent = dielectric.lossy / dielectric.energy;
  return result;
}

CapacitanceMatrix solve_capacitance_matrix(const CrossSection& s, double density, const std::function<bool()>& stop) {
  const auto stopped = [&] { return stop && stop(); };
  const Discrete d = discretize(s, density, true);
  CapacitanceMatrix result{};
  result.nodes = d.nodes;
  result.unknowns = std::size_t(d.count);
  if (stopped()) return result;
  Factorization solver;
  const std::vector<std::vector<double>> air = energies(d, false, solver, true);
  if (stopped()) return result;
  const std::vector<std::vector<double>> dielectric = d.homogeneous ? air : energies(d, true, solver, false);
  for (std::size_t i = 0; i < 2; ++i)
    for (std::size_t j = 0; j < 2; ++j) {
      result.air[i][j] = air[i][j];
      result.dielectric[i][j] = d.homogeneous ? d.er * air[i][j] : dielectric[i][j];
    }
  return result;
}

}  // namespace tracecalc::solver
