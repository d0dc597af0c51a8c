// Stage texts and stage files: what is read, and the exact message for
// what is refused, with the place it names.
#include "programs/twotone/stage_list.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace twotone {
namespace {

// Each text goes through parse_stage and every member compared here is checked separately, so a
// failure names the one that differs. Exact comparison of doubles works because the text and the
// literal round to the same nearest value, and the derived noise figure only changes the gain's
// sign.
TEST(TwotoneStageList, StageTexts) {
  struct Case {
    const char* text;
    Stage expected;
  };
  // An empty third field counts as one left out: "filter,-1.5,,20" has gain -1.5, so the noise
  // figure becomes 1.5 and nf_is_loss is set, while a written 2 is kept and leaves the flag false.
  // A gain of 0 still counts as passive; its negated value is -0.0, which compares equal to 0.
  const Case kCases[] = {
      {"LNA,18,1.2,5", {"LNA", 18, 1.2, 5.0, {}}},
      {"LNA,18,1.2,5,-5", {"LNA", 18, 1.2, 5.0, -5.0}},
      {"mixer, -1, 10, 10", {"mixer", -1, 10, 10.0, {}}},
      // A passive stage: its noise figure is its loss.
      {"filter,-1.5", {"filter", -1.5, 1.5, {}, {}, true}},
      {"filter,-1.5,,20", {"filter", -1.5, 1.5, 20.0, {}, true}},
      {"filter,-1.5,2", {"filter", -1.5, 2, {}, {}, false}},
      {"amp,10,3,,12", {"amp", 10, 3, {}, 12.0}},
      {"\"IF amp, 2nd\",20,4", {"IF amp, 2nd", 20, 4, {}, {}}},
      {"\"say \"\"hi\"\"\",0", {"say \"hi\"", 0, 0, {}, {}, true}},
      {"wire,0", {"wire", 0, 0, {}, {}, true}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Stage s = parse_stage(c.text, "--stage");
    EXPECT_EQ(s.name, c.expected.name);
    EXPECT_EQ(s.gain_dB, c.expected.gain_dB);
    EXPECT_EQ(s.nf_dB, c.expected.nf_dB);
    EXPECT_EQ(s.iip3_dBm, c.expected.iip3_dBm);
    EXPECT_EQ(s.p1db_dBm, c.expected.p1db_dBm);
    EXPECT_EQ(s.nf_is_loss, c.expected.nf_is_loss);
  }
}

TEST(TwotoneStageList, RefusedStageTexts) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The order of the checks decides the message: field count, name, gain, noise figure, then the
  // two levels. The empty text splits into one empty field, so it fails on the count of 1 and not
  // on the missing name. A noise figure of -1 passes the -300 to 300 range and is refused by its
  // own lower limit.
  const Case kCases[] = {
      {"LNA", "here: a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has 1"},
      {"LNA,1,2,3,4,5", "here: a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has 6"},
      {"", "here: a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has 1"},
      {",18,1", "here: the stage has no name"},
      {"L\x1b[2JNA,18,1", "here: the stage's name holds a control character"},
      {"\"L\tNA\",18,1", "here: the stage's name holds a control character"},
      {"LNA,,1", "here: the stage has no gain"},
      {"LNA,x,1", "here: the gain 'x' is not a number"},
      {"LNA,18x,1", "here: the gain '18x' is not a number"},
      {"LNA,18,nan", "here: the noise figure 'nan' is not a number"},
      {"LNA,18,1e999", "here: the noise figure '1e999' is not a number"},
      {"LNA,18,-1", "here: the noise figure -1 is out of range: it must be 0 dB or more"},
      {"LNA,301,1", "here: the gain 301 is out of range: it must be from -300 to 300"},
      {"LNA,18,1,abc", "here: the IIP3 'abc' is not a number"},
      {"LNA,18,1,5,1 2", "here: the P1dB '1 2' is not a number"},
      {"LNA,18", "here: a stage with gain (18 dB) needs its noise figure; only a passive stage "
                 "may leave it out"},
      {"\"LNA,18,1", "here: a quoted field does not end"},
      {"\"LNA\"x,18,1", "here: text after a quoted field; put the whole field in quotes"},
      {"L\"NA,18,1", "here: a quote inside a field; quote the whole field"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    try {
      parse_stage(c.text, "here");
      // Reached only when parse_stage accepts the text; without it a case that stopped throwing
      // would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const StageListError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// GoogleTest builds a new fixture object for each test, so each gets its own folder, and at most
// one file is written in it.
class TwotoneStageFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
    // to a literal.
    char folder[] = "/tmp/twotone-stages-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    // The file goes first because rmdir removes only an empty folder. A test that wrote nothing
    // leaves path_ empty, and the failed remove is ignored.
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& write(const std::string& content) {
    path_ = folder_ + "/chain.csv";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is returned. Binary mode keeps the line ends as given, and a later call replaces
    // the earlier content.
    std::ofstream(path_, std::ios::binary) << content;
    return path_;
  }
  std::string folder_;
  std::string path_;
};

TEST_F(TwotoneStageFile, HeaderCommentsAndBlankLines) {
  const std::string& path =
      write("name,gain,nf,iip3,p1db\r\n# the front end\n\nfilter,-1.5,1.5\nLNA,18,1.2,5\n");
  std::vector<Stage> stages = read_stage_file(path);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].name, "filter");
  EXPECT_EQ(stages[1].name, "LNA");
  EXPECT_EQ(stages[1].iip3_dBm, 5.0);
}

// The rows end in turn with CR LF, a lone CR, LF and the end of the file.
TEST_F(TwotoneStageFile, AByteOrderMarkAndEveryLineEnd) {
  // The mark belongs to no field, so the header is still known for one.
  const std::string& path = write("\xEF\xBB\xBFname,gain,nf\r\nLNA,18,1.2\rmixer,-1,10\n\"IF\",20,4");
  std::vector<Stage> stages = read_stage_file(path);
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].name, "LNA");
  EXPECT_EQ(stages[1].name, "mixer");
  EXPECT_EQ(stages[1].nf_dB, 10.0);
  EXPECT_EQ(stages[2].name, "IF");
}

TEST_F(TwotoneStageFile, ErrorsNameTheFileAndLine) {
  struct Case {
    std::string content;
    std::string message;  // after the path
  };
  const Case kCases[] = {
      {"filter,-1.5\nLNA,18,x\n", ":2: the noise figure 'x' is not a number"},
      {"name,gain\n\nLNA,18,1,2,3,4\n",
       ":3: a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has 6"},
      {"", ": no stages in the file"},
      {"name,gain,nf\n# nothing\n", ": no stages in the file"},
      {std::string("a,1,1\n\0\n", 8), ":2: a NUL byte; this is not a text file"},
      {std::string(5000, 'x'), ":1: longer than 4096 bytes"},
      {"name,gain\n\n\"LNA,18,1\n", ":3: a quoted field does not end"},
      {"# chain\n\"LNA\" x,18,1\n", ":2: text after a quoted field; put the whole field in quotes"},
      {std::string("\xEF\x00", 2), ":1: the file starts with a byte that is not text"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const std::string& path = write(c.content);
    try {
      read_stage_file(path);
      ADD_FAILURE() << "no error";
    } catch (const StageFileError& error) {
      EXPECT_EQ(std::string(error.what()), path + c.message);
    }
  }
}

TEST_F(TwotoneStageFile, MissingFileAndFolder) {
  try {
    read_stage_file(folder_ + "/none.csv");
    ADD_FAILURE() << "no error";
  } catch (const StageFileError& error) {
    EXPECT_EQ(std::string(error.what()), folder_ + "/none.csv: cannot be read (No such file or directory)");
  }
  try {
    // A folder has its own check before the open, because on Linux opening one for reading can
    // succeed and fail only at the first read.
    read_stage_file(folder_);
    ADD_FAILURE() << "no error";
  } catch (const StageFileError& error) {
    EXPECT_EQ(std::string(error.what()), folder_ + ": is a folder, not a file of stages");
  }
}

}  // namespace
}  // namespace twotone
