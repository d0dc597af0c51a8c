// The note of a product for each kind of coefficient pattern.
#include "programs/carmix/notes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace carmix {
namespace {

TEST(ProductNote, FollowsTheCoefficientPattern) {
  struct Case {
    Coefficients n;  // FA FB FC FD FE FO1 FO2
    const char* note;
  } const kCases[] = {
      // Only FO1 and FO2.
      {{0, 0, 0, 0, 0, 2, 0}, "INO1"},
      {{0, 0, 0, 0, 0, -1, 0}, "INO1"},
      {{0, 0, 0, 0, 0, 0, 3}, "INO2"},
      {{0, 0, 0, 0, 0, -1, 1}, "INOO"},
      {{0, 0, 0, 0, 0, 2, -2}, "INOO"},
      // Only carriers among FA..FE.
      {{1, 0, 0, 0, 0, 0, 0}, "-EX-"},
      {{2, -1, 0, 0, 0, 0, 0}, "-EX-"},
      {{0, 0, 0, 0, -3, 0, 0}, "-EX-"},
      {{1, 1, 1, 1, 1, 0, 0}, "-EX-"},
      // One of FO1, FO2 with others.
      {{2, 0, 0, 0, 0, -1, 0}, "M1--"},
      {{0, 0, 1, 0, 0, 3, 0}, "M1--"},
      {{0, 1, 0, 0, 0, 0, -1}, "M2--"},
      {{1, 1, 1, 1, 1, 0, 2}, "M2--"},
      // FO1 and FO2 both +-1, one named carrier.
      {{1, 0, 0, 0, 0, 1, -1}, "MM<A"},
      {{0, -1, 0, 0, 0, -1, 1}, "MM<B"},
      {{0, 0, 1, 0, 0, 1, 1}, "MM<C"},
      {{0, 0, 0, -1, 0, -1, -1}, "MM<D"},
      {{0, 0, 0, 0, 1, 1, -1}, "MM<E"},
      // ... two named carriers, in alphabetical order.
      {{1, -1, 0, 0, 0, 1, -1}, "MMAB"},
      {{-1, 0, 1, 0, 0, 1, 1}, "MMAC"},
      {{1, 0, 0, 1, 0, -1, 1}, "MMAD"},
      {{1, 0, 0, 0, -1, 1, -1}, "MMAE"},
      {{0, 1, 1, 0, 0, 1, -1}, "MMBC"},
      {{0, 1, 0, -1, 0, 1, -1}, "MMBD"},
      {{0, -1, 0, 0, 1, 1, -1}, "MMBE"},
      {{0, 0, 1, 1, 0, 1, -1}, "MMCD"},
      {{0, 0, 1, 0, 1, -1, -1}, "MMCE"},
      {{0, 0, 0, -1, -1, 1, -1}, "MMDE"},
      // ... any other pattern.
      {{2, 0, 0, 0, 0, 1, -1}, "MM--"},
      {{1, -2, 0, 0, 0, 1, -1}, "MM--"},
      {{1, 1, 1, 0, 0, 1, -1}, "MM--"},
      {{0, 0, 0, 0, 5, -1, 1}, "MM--"},
      // FO1 and FO2 both, at least one of magnitude 2 or more.
      {{1, 0, 0, 0, 0, 2, -1}, "----"},
      {{0, 1, 0, 0, 0, 1, -2}, "----"},
      {{0, 0, 0, 1, 0, -3, 3}, "----"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.note);
    const Note note = product_note(c.n);
    EXPECT_EQ(std::string(note.first_half) + std::string(note.second_half), c.note);
  }
}

}  // namespace
}  // namespace carmix
