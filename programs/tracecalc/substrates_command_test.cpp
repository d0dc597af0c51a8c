// tracecalc substrates lists the laminates of the shipped table (and of
// one's own first); a table given with --substrates is read and checked
// whenever it is given, and a name it lacks is refused with the names held.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"
#include "tests/temporary_folder.hpp"

namespace tracecalc {
namespace {

using Json = nlohmann::json;
const cli::testing::ProgramUnderTest tracecalc{PROGRAM_PATH};

class TracecalcSubstratesCommand : public test_support::TemporaryFolderTest {};

TEST_F(TracecalcSubstratesCommand, ListsTheShippedLaminatesAfterOnesOwn) {
  auto shipped = tracecalc({"substrates", "--json"});
  // Stops here with the program's error text, since parsing the output of a failed run would only
  // hide the cause.
  ASSERT_EQ(shipped.status, 0) << shipped.err;
  const Json rows = Json::parse(shipped.out);
  // The exact size of the shipped table: adding or removing a laminate there means changing this
  // count and the 15 below.
  ASSERT_EQ(rows.size(), 14u);
  // Rogers' data sheet: RO4003C is er 3.55, tan d 0.0027 at 10 GHz.
  const Json* ro4003c = nullptr;
  // The pointer refers into `rows`, which outlives it; it stays null if the name is absent, hence
  // the assertion before it is dereferenced.
  for (const Json& row : rows) {
    if (row["substrate"] == "RO4003C") ro4003c = &row;
  }
  ASSERT_NE(ro4003c, nullptr);
  EXPECT_EQ((*ro4003c)["er"], 3.55);
  EXPECT_EQ((*ro4003c)["tand"], 0.0027);
  EXPECT_EQ((*ro4003c)["f_GHz"], 10.0);
  EXPECT_EQ((*ro4003c)["table"], "share/rfkit/tracecalc/substrates.csv");

  const std::string path = (folder_ / "own.csv").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(path) << "name,er,tand,f_GHz,heights_mm,description\nMYLAM,9.8,0.0005,10,0.635 1.27,own\n";
  auto own = tracecalc({"substrates", "--substrates", path, "--csv"});
  ASSERT_EQ(own.status, 0) << own.err;
  auto records = cli::testing::read_csv_objects(own.out);
  ASSERT_TRUE(records);
  // The 14 shipped laminates plus the one in own.csv.
  ASSERT_EQ(records->size(), 15u);
  auto& mine = records->front();
  EXPECT_EQ(mine["substrate"], "MYLAM");
  // Numbers are compared as values, so their spelling in the CSV does not matter; the heights are
  // one text and must match exactly.
  EXPECT_EQ(std::stod(mine["er"]), 9.8);
  EXPECT_EQ(std::stod(mine["tand"]), 0.0005);
  EXPECT_EQ(mine["heights_mm"], "0.635 1.27");
  // A user's table is shown by the path as given, the shipped one by its path under the prefix.
  EXPECT_EQ(mine["table"], path);
}

TEST_F(TracecalcSubstratesCommand, ATableGivenIsCheckedEvenWithoutALaminateNamed) {
  const std::string broken = (folder_ / "broken.csv").string();
  std::ofstream(broken) << "name,er,tand,f_GHz,heights_mm,description\nX,0.5,0,1,1,x\n";
  const std::string message = broken + ":2: er '0.5' must be a number of 1 or more";
  // --er already gives the permittivity and no laminate is named, yet the table must still be read
  // and refused.
  cli::testing::expect_usage_error_first_line(
      PROGRAM_PATH, {"microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--substrates", broken},
      "tracecalc microstrip: " + message + "\n");
  // The same fault text as from microstrip; only the command's name in front differs.
  cli::testing::expect_usage_error_first_line(PROGRAM_PATH, {"substrates", "--substrates", broken},
                                              "tracecalc substrates: " + message + "\n");
  // A file that cannot be opened has no line to blame, so the message goes from the path straight
  // to the reason.
  cli::testing::expect_usage_error_first_line(
      PROGRAM_PATH, {"microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--substrates", "/nonexistent.csv"},
      "tracecalc microstrip: /nonexistent.csv: cannot be opened\n");
}

TEST_F(TracecalcSubstratesCommand, ANameTheTablesLackIsRefusedWithTheNamesTheyHold) {
  const std::string path = (folder_ / "own.csv").string();
  std::ofstream(path) << "name,er,tand,f_GHz,heights_mm,description\nMYLAM,9.8,0.0005,10,0.635,own\n";
  // No --er here: the permittivity has to come from the named laminate.
  auto run = tracecalc({"microstrip", "--w", "3", "--h", "1.6", "--substrate", "NOSUCH", "--substrates", path});
  EXPECT_EQ(run.status, 2);
  // Only the first line is compared; without a line break, find gives npos and substr keeps the
  // whole text.
  const std::string first = run.err.substr(0, run.err.find('\n'));
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // user's MYLAM comes before the shipped FR4, which shows the search order.
  EXPECT_EQ(first.rfind("tracecalc microstrip: --substrate 'NOSUCH' is not in the table; the laminates are MYLAM, "
                        "FR4, ",
                        0),
            0u)
      << first;
  // The prefix above ends at FR4; a further shipped name shows that the list goes on beyond it,
  // without fixing the names between.
  EXPECT_NE(first.find("QUARTZ"), std::string::npos) << first;
}

}  // namespace
}  // namespace tracecalc
