// The test-side CSV reader, so that the writer's checks stand on a reader
// that is right itself.
#include "cli/testing/csv_reader.hpp"

#include <gtest/gtest.h>

namespace cli::testing {
namespace {

TEST(ReadCsv, QuotedFieldsAndLineEnds) {
  auto records = read_csv("a,b\r\n\"x,\"\"y\"\"\",\"two\nlines\"\n,\r\n");
  ASSERT_TRUE(records);
  std::vector<CsvRecord> expected = {{"a", "b"}, {"x,\"y\"", "two\nlines"}, {"", ""}};
  EXPECT_EQ(*records, expected);
  EXPECT_FALSE(read_csv("\"open"));
  EXPECT_FALSE(read_csv("a\"b\n"));
  EXPECT_FALSE(read_csv_objects("a,b\n1\n"));
  auto objects = read_csv_objects("a,b\n1,2\n");
  ASSERT_TRUE(objects);
  EXPECT_EQ((*objects)[0]["b"], "2");
}

}  // namespace
}  // namespace cli::testing
