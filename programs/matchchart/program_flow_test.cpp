// The rules of the main flow that are not dialogue: the rounding of the
// section choice and the count of live points.
#include "programs/matchchart/program_flow.hpp"

#include <gtest/gtest.h>

namespace matchchart {
namespace {

TEST(ProgramFlow, SectionChoicesRoundHalvesToEven) {
  struct Case {
    float answer;
    int choice;
  };
  const Case kCases[] = {{1, 1}, {1.4f, 1}, {1.5f, 2}, {2.5f, 2}, {10.5f, 10},
                         {11.5f, 12}, {12.5f, 12}, {14.5f, 14}, {14.51f, 15}, {15, 15}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(round_choice(c.answer), c.choice);
  }
}

TEST(ProgramFlow, LivePointsRunWhileIIsAtMostN) {
  struct Case {
    float N;
    int points;
  };
  const Case kCases[] = {{1, 1}, {1.9f, 1}, {2.5f, 2}, {9.99f, 9}, {10, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.N);
    EXPECT_EQ(live_points(c.N), c.points);
  }
}

}  // namespace
}  // namespace matchchart
