// The one spelling of a file's fault: FILE:LINE: or FILE: alone.
#include "cli/file_fault.hpp"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(FileFault, ThePositionComesFirstAndTheLineOnlyWhereThereIsOne) {
  const FileFault at_line("chain.csv", 3, "the gain 'x' is not a number");
  EXPECT_STREQ(at_line.what(), "chain.csv:3: the gain 'x' is not a number");
  EXPECT_EQ(at_line.file(), "chain.csv");
  EXPECT_EQ(at_line.line(), 3);
  EXPECT_EQ(at_line.what_is_wrong(), "the gain 'x' is not a number");
  const FileFault whole("none.s1p", 0, "cannot be opened for reading");
  EXPECT_STREQ(whole.what(), "none.s1p: cannot be opened for reading");
}

}  // namespace
}  // namespace cli
