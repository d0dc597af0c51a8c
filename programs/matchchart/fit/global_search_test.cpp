// The minimax search on problems whose answers are known by hand: a kink
// where two terms cross, a deceptive box with a narrow deep basin far from a
// wide shallow one, a corner of the box, the record of local optima, a goal,
// a subset of the terms, repeatability and refusals.
#include "programs/matchchart/fit/global_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace matchchart {
namespace {

TEST(MinimiseWorstTerm, FindsTheCrossingOfTwoTerms) {
  // max(|x - 0.2|, |x - 0.8|, |y - 0.4|) is least, 0.3, at x = 0.5 with any
  // y within 0.3 of 0.4; the worst term is the same there.
  MinimaxProblem problem;
  problem.dimension = 2;
  problem.terms = 3;
  problem.evaluate = [](const double* u, double* t) {
    t[0] = std::abs(u[0] - 0.2);
    t[1] = std::abs(u[0] - 0.8);
    t[2] = std::abs(u[1] - 0.4);
    return true;
  };
  SearchResult r = minimise_worst_term(problem);
  EXPECT_NEAR(r.worst, 0.3, 1e-7);
  EXPECT_NEAR(r.u[0], 0.5, 1e-6);
  EXPECT_GT(r.evaluations, 0);
}

TEST(MinimiseWorstTerm, FindsANarrowBasinAwayFromAWideOne) {
  // A wide bowl reaching 0.5 at (0.2, 0.2) and a narrow well reaching 0.1
  // at (0.85, 0.7), 0.03 across: the well is the answer.
  MinimaxProblem problem;
  problem.dimension = 2;
  problem.terms = 2;
  problem.evaluate = [](const double* u, double* t) {
    double wide = 0.5 + std::hypot(u[0] - 0.2, u[1] - 0.2);
    double r = std::hypot(u[0] - 0.85, u[1] - 0.7);
    double well = 1.1 - 1.0 * std::exp(-(r * r) / (2 * 0.015 * 0.015));
    t[0] = std::min(wide, well);
    t[1] = 0.1 + 0.5 * std::abs(u[0] - 0.85);  // a second term, equal in the well
    return true;
  };
  SearchResult r = minimise_worst_term(problem);
  EXPECT_NEAR(r.worst, 0.1, 1e-4);
  EXPECT_NEAR(r.u[0], 0.85, 1e-3);
  EXPECT_NEAR(r.u[1], 0.7, 1e-2);
}

TEST(MinimiseWorstTerm, StaysInsideTheBoxAndLeavesPointsWithoutAFigure) {
  // Least at the corner (1, 1); the lower-left half has no figure at all.
  MinimaxProblem problem;
  problem.dimension = 2;
  problem.terms = 1;
  long outside = 0;
  problem.evaluate = [&](const double* u, double* t) {
    if (u[0] < 0 || u[0] > 1 || u[1] < 0 || u[1] > 1) ++outside;
    t[0] = 3 - u[0] - u[1];
    return u[0] + u[1] > 1;
  };
  SearchResult r = minimise_worst_term(problem);
  EXPECT_NEAR(r.worst, 1, 1e-9);
  EXPECT_EQ(outside, 0);
}

TEST(MinimiseWorstTerm, SameProblemSameAnswer) {
  MinimaxProblem problem;
  problem.dimension = 3;
  problem.terms = 2;
  problem.evaluate = [](const double* u, double* t) {
    t[0] = std::sin(9 * u[0]) * std::cos(7 * u[1]) + u[2];
    t[1] = std::cos(5 * u[0] + u[1]) - u[2] + 1;
    return true;
  };
  SearchResult first = minimise_worst_term(problem);
  SearchResult second = minimise_worst_term(problem);
  EXPECT_EQ(first.u, second.u);
  EXPECT_EQ(first.worst, second.worst);
  EXPECT_EQ(first.evaluations, second.evaluations);
}

TEST(MinimiseWorstTerm, RecordsEveryLocalOptimumAndStopsAtAGoal) {
  // Two wells, to 0.2 at x = 0.25 and to 0.1 at x = 0.75, each the bottom of
  // a cone 4 |x - c| steep, the lower of the two: two local optima, the
  // deeper the answer.
  MinimaxProblem problem;
  problem.dimension = 1;
  problem.terms = 1;
  problem.evaluate = [](const double* u, double* t) {
    t[0] = std::min(0.2 + 4 * std::abs(u[0] - 0.25), 0.1 + 4 * std::abs(u[0] - 0.75));
    return true;
  };
  SearchResult r = minimise_worst_term(problem);
  ASSERT_EQ(r.optima.size(), 2u);
  EXPECT_NEAR(r.optima[0].worst, 0.1, 1e-7);
  EXPECT_NEAR(r.optima[0].u[0], 0.75, 1e-6);
  EXPECT_NEAR(r.optima[1].worst, 0.2, 1e-7);
  EXPECT_EQ(r.optima[0].starts + r.optima[1].starts, r.starts);
  EXPECT_FALSE(r.stopped_early);
  // A goal the shallow well meets ends the search at the first optimum at or below it.
  SearchSettings settings;
  settings.good_enough = 0.25;
  SearchResult early = minimise_worst_term(problem, settings);
  EXPECT_TRUE(early.stopped_early);
  EXPECT_LE(early.worst, 0.25);
  EXPECT_LT(early.starts, r.starts);
}

TEST(MinimiseWorstTerm, ASubsetOfTheTermsFinishedOverThemAll) {
  // Terms |u - c_k| for c_k spread over [0.2, 0.8]: the least worst is 0.3 at
  // 0.5. The subset sees only 0.3 and 0.6 (least worst 0.15 at 0.45); the
  // answer is finished over every term.
  MinimaxProblem whole;
  whole.dimension = 1;
  whole.terms = 7;
  whole.evaluate = [](const double* u, double* t) {
    for (int k = 0; k < 7; ++k) t[k] = std::abs(u[0] - (0.2 + 0.1 * k));
    return true;
  };
  MinimaxProblem subset;
  subset.dimension = 1;
  subset.terms = 2;
  subset.evaluate = [](const double* u, double* t) {
    t[0] = std::abs(u[0] - 0.3);
    t[1] = std::abs(u[0] - 0.6);
    return true;
  };
  SearchResult r = minimise_worst_term(whole, {}, &subset);
  EXPECT_NEAR(r.worst, 0.3, 1e-7);
  EXPECT_NEAR(r.u[0], 0.5, 1e-6);
  EXPECT_GT(r.finished, 0);
  MinimaxProblem other = subset;
  other.dimension = 2;
  EXPECT_THROW(minimise_worst_term(whole, {}, &other), std::invalid_argument);
}

TEST(MinimiseWorstTerm, RefusesAnEmptyProblem) {
  MinimaxProblem problem;
  problem.evaluate = [](const double*, double*) { return true; };
  EXPECT_THROW(minimise_worst_term(problem), std::invalid_argument);
  problem.dimension = 1;
  EXPECT_THROW(minimise_worst_term(problem), std::invalid_argument);
}

}  // namespace
}  // namespace matchchart
