// Field by field, so that a new member of LineGeometry keeps its default here.
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc::solver {

LineGeometry line_geometry(Structure structure, double W, double S, double H, double er, double t) {
  LineGeometry g;
  g.structure = structure;
  g.W = W;
  g.S = S;
  g.H = H;
  g.er = er;
  g.t = t;
  return g;
}

}  // namespace tracecalc::solver
