/*
 * Feeds CSV text to the reader through a string stream and checks the parsed rows, the loose name
 * lookup and the exact wording of each refusal. The last test works on real paths instead: the
 * shipped table, then a missing file, a folder and a device. It finds the shipped table from the
 * location of the test program itself, so that program must sit in a folder beside share.
 */
#include "programs/tracecalc/substrate_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tracecalc {
namespace {

const char* const kHeader = "name,er,tand,f_GHz,heights_mm,description\n";

std::vector<Substrate> read(const std::string& text) {
  std::istringstream in(text);
  return read_substrates(in, "own.csv");
}

// Gives the message of the refusal, or "(read)" when the text is accepted; no expected message
// equals that, so a wrongly accepted table fails the comparison.
std::string refusal(const std::string& text) {
  try {
    read(text);
  } catch (const SubstrateFileError& e) {
    return e.what();
  }
  return "(read)";
}

TEST(SubstrateTable, ReadsRowsAndFindsNamesLoosely) {
  // The first row ends in CR LF and the second in LF alone; a CR left in place would spoil the
  // description checked below.
  const auto table = read(std::string("# own laminates\n\n") + kHeader +
                          "FR-4,4.4,0.02,1,0.8 1.6,glass epoxy\r\nRT/duroid 5880,2.2,0.0009,10,0.787,PTFE\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].heights_mm, (std::vector<double>{0.8, 1.6}));
  EXPECT_EQ(table[0].description, "glass epoxy");
  for (const char* name : {"FR4", "fr-4", "Fr 4"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(find_substrate(table, name), nullptr);
    EXPECT_EQ(find_substrate(table, name)->er, 4.4);
  }
  ASSERT_NE(find_substrate(table, "rtduroid5880"), nullptr);
  EXPECT_EQ(find_substrate(table, "FR5"), nullptr);
  EXPECT_EQ(substrate_line(table[0]), "FR-4 (glass epoxy): er 4.4, tand 0.02 at 1 GHz; 0.8 1.6 mm");
}

TEST(SubstrateTable, RefusesWhatIsNoTable) {
  const std::string h = kHeader;
  const struct {
    std::string text;
    std::string message;
  } kCases[] = {
      {"", "own.csv: no header line (name,er,tand,f_GHz,heights_mm,description)"},
      {"name,er\n", "own.csv:1: the header must be name,er,tand,f_GHz,heights_mm,description"},
      {h + "FR4,4.4,0.02,1,1.6\n",
       "own.csv:2: a row needs 6 fields (name,er,tand,f_GHz,heights_mm,description), not 5"},
      {h + "FR4,0.9,0.02,1,1.6,x\n", "own.csv:2: er '0.9' must be a number of 1 or more"},
      {h + "FR4,4.4x,0.02,1,1.6,x\n", "own.csv:2: er '4.4x' must be a number of 1 or more"},
      {h + "FR4,4.4,-0.1,1,1.6,x\n", "own.csv:2: tand '-0.1' must be a number of 0 or more"},
      {h + "FR4,4.4,0.02,0,1.6,x\n", "own.csv:2: f_GHz '0' must be a number above 0"},
      {h + "FR4,4.4,0.02,1,1.6 -1,x\n", "own.csv:2: height '-1' must be a number above 0"},
      {h + ",4.4,0.02,1,1.6,x\n", "own.csv:2: the name is empty"},
      {h + "FR4,4.4,0.02,1,1.6,x\nfr-4,4.5,0.02,1,1.6,y\n", "own.csv:3: 'fr-4' is given twice"},
      {h + "FR4,1e999,0.02,1,1.6,x\n", "own.csv:2: er '1e999' must be a number of 1 or more"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(refusal(c.text), c.message);
  }
}

TEST(SubstrateTable, TheShippedTableReadsAndHasTheCommonLaminates) {
  const auto table = read_substrates_file(shipped_substrates_path());
  const struct {
    const char* name;
    double er, tand;
  } kLaminates[] = {{"FR4", 4.4, 0.02}, {"RO4003C", 3.55, 0.0027}, {"RO4350B", 3.66, 0.0037},
                    {"RT5880", 2.2, 0.0009}, {"ALUMINA996", 9.9, 0.0001}};
  for (const auto& l : kLaminates) {
    SCOPED_TRACE(l.name);
    const Substrate* s = find_substrate(table, l.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->er, l.er);
    EXPECT_EQ(s->tand, l.tand);
    EXPECT_FALSE(s->heights_mm.empty());
  }
  EXPECT_THROW(read_substrates_file("/nonexistent/substrates.csv"), SubstrateFileError);
  EXPECT_THROW(read_substrates_file("/tmp"), SubstrateFileError);
  // A device would never end: refused before it is read.
  try {
    read_substrates_file("/dev/zero");
    // Reached only if nothing was thrown. The message is compared as well, to show that the file
    // type was the reason for the refusal.
    ADD_FAILURE() << "read /dev/zero";
  } catch (const SubstrateFileError& e) {
    EXPECT_STREQ(e.what(), "/dev/zero: is not a regular file");
  }
}

}  // namespace
}  // namespace tracecalc
