// File units: records written whole with CR LF, the three opening modes,
// their failures and status results, and closing.
#include "console/channel.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "console/console.hpp"
#include "tests/temporary_folder.hpp"

namespace console {
namespace {

namespace fs = std::filesystem;

// Plays a dialogue against empty input and returns everything the run put on the console,
// including a failure report and whatever ending the run adds. The exit status is dropped, so a
// test sees a failure only through the returned text.
std::string run(const std::function<void()>& dialogue) {
  std::istringstream in;
  std::ostringstream out;
  run_program(dialogue, in, out);
  return out.str();
}

class FileUnit : public test_support::TemporaryFolderTest {
 protected:
  // The result is a string of its own, so a test can pass it to open_unit and later build the
  // expected report from it.
  std::string path(const char* name) const { return (folder_ / name).string(); }

  // Binary mode keeps CR LF byte for byte. A file that cannot be opened reads as an empty string,
  // so an empty result alone does not prove that the file exists.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the dialogue opens it.
  static void place(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(FileUnit, RecordsAreWrittenWhole) {
  std::string file = path("CARMIX.OUT");
  std::string out = run([&] {
    open_unit(7, file, OpenMode::NewFile);
    // F5.1 right-aligns 2.5 in five columns, which gives two blanks before it: " abc" followed by
    // "  2.5".
    write_formatted(7, "(' abc',F5.1)", {2.5f});
    write_formatted(7, "('+x')");  // no line control in a file
    // One slash separates two empty records, and write_file_record turns each into a single blank,
    // hence " \r\n" twice.
    write_formatted(7, "(/)");
  });
  EXPECT_EQ(out, "");  // nothing on the console
  EXPECT_EQ(contents(file), " abc  2.5\r\n+x\r\n \r\n \r\n");
}

TEST_F(FileUnit, ExistingFileIsCutAfterTheLastRecord) {
  std::string file = path("CARMIX.OUT");
  // The old text is 49 bytes and the new record only 5, so without the cut at closing 44 old bytes
  // would follow "new\r\n".
  place(file, "an older and much longer report\r\nwith two lines\r\n");
  run([&] {
    open_unit(7, file, OpenMode::ExistingFile);
    write_formatted(7, "('new')");
  });
  EXPECT_EQ(contents(file), "new\r\n");
}

TEST_F(FileUnit, ReopeningAndClosingCutTheFile) {
  std::string file = path("REPORT");
  place(file, "0123456789\r\n");
  std::string at_reopen;
  std::string at_close;
  run([&] {
    open_unit(7, file, OpenMode::ExistingFile);
    write_formatted(7, "('ab')");
    open_unit(7, file, OpenMode::ExistingFile);  // closes the first opening
    // Read inside the dialogue, because the end of the run closes files as well and would hide a
    // reopening that failed to cut. It also shows that opening an existing file leaves its
    // contents alone until records are written.
    at_reopen = contents(file);
    // The 3 bytes of "c\r\n" go over the 4 of "ab\r\n"; without the cut at close_unit a stray line
    // feed would remain.
    write_formatted(7, "('c')");
    close_unit(7);
    at_close = contents(file);
  });
  EXPECT_EQ(at_reopen, "ab\r\n");
  EXPECT_EQ(at_close, "c\r\n");
}

TEST_F(FileUnit, FlushPushesRecordsNow) {
  std::string file = path("OUT");
  std::string seen;
  run([&] {
    open_unit(7, file, OpenMode::NewFile);
    write_formatted(7, "('one')");
    // The 5 bytes of the record are far below kFileBufferLimit, so without this call they would
    // still be in the buffer when the file is read.
    flush_unit(7);
    seen = contents(file);
    write_formatted(7, "('two')");
  });
  EXPECT_EQ(seen, "one\r\n");
  EXPECT_EQ(contents(file), "one\r\ntwo\r\n");
}

TEST_F(FileUnit, OpeningStatus) {
  fs::create_directory(folder_ / "FOLDER");
  std::string existing = path("THERE");
  place(existing, "x");
  struct Case {
    const char* what;
    std::string name;
    OpenMode mode;
    Status status;
  };
  const Case kCases[] = {
      {"existing file missing", path("MISSING"), OpenMode::ExistingFile, 10},
      {"existing file present", existing, OpenMode::ExistingFile, 0},
      {"new file", path("NEW"), OpenMode::NewFile, 0},
      {"new file in a missing folder", path("NO/NEW"), OpenMode::NewFile, 10},
      {"a folder, existing", path("FOLDER"), OpenMode::ExistingFile, 11},
      {"a folder, new", path("FOLDER"), OpenMode::NewFile, 11},
      {"empty name", "", OpenMode::NewFile, 7},
      {"console mode with a file name", path("X"), OpenMode::Console, 2},
      {"the console by any case", "Con", OpenMode::Console, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // No row expects -1, so a run that ends before the assignment cannot pass as a success or as
    // an expected failure.
    Status status = -1;
    // Each row gets a run of its own, so unit 7 carries nothing over from the row before. The
    // folder is shared, however, so a file made by one row is there for the later ones.
    std::string out = run([&] { status = open_unit(7, c.name, c.mode, recovery); });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out, "");  // recovered: no report
  }
  EXPECT_FALSE(fs::exists(folder_ / "MISSING"));  // existing-file mode never creates
}

TEST_F(FileUnit, OpeningFailureReport) {
  std::string file = path("MISSING");
  // The report shows the status in hexadecimal: 000A is the 10 that OpeningStatus expects for a
  // missing file.
  EXPECT_EQ(run([&] { open_unit(7, file, OpenMode::ExistingFile); }),
            "\r\n? Error: File not found error in file " + file + "\r\n  Error Code 1211, Status  000A\r\n");
}

TEST_F(FileUnit, FailedWriteNamesTheFile) {
  // On Linux this device opens normally and answers each write with "no space left", which gives a
  // full disk on demand.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(run([] {
              open_unit(7, "/dev/full", OpenMode::ExistingFile);
              write_formatted(7, "(' x')");
              // The record is only gathered by write_formatted; the flush makes the write fail
              // while the dialogue is still running.
              flush_unit(7);
            }),
            "\r\n? Error: Device full error in file /dev/full\r\n  Error Code 1212, Status  0008\r\n");
  // A failure found only when the run ends is reported too.
  EXPECT_EQ(run([] {
              open_unit(7, "/dev/full", OpenMode::ExistingFile);
              write_formatted(7, "(' x')");
            }),
            "\r\n? Error: Device full error in file /dev/full\r\n  Error Code 1212, Status  0008\r\n");
}

TEST_F(FileUnit, ReadingAFileUnitFails) {
  std::string file = path("OUT");
  EXPECT_EQ(run([&] {
              open_unit(7, file, OpenMode::NewFile);
              float x = 0;
              // The opening succeeds, so the failure belongs to the read itself, and the report
              // names the file rather than the console.
              read_free(7, {x});
            }),
            "\r\n? Error: Operation error in file " + file + "\r\n  Error Code 1214, Status  0003\r\n");
}

TEST_F(FileUnit, ConsoleAndFileTogether) {
  std::string file = path("OUT");
  std::string out = run([&] {
    open_unit(6, "CON", OpenMode::Console);
    open_unit(7, file, OpenMode::NewFile);
    write_formatted(6, "(' screen')");
    // A file record between two console records must not touch the console's line state: "+again"
    // still returns to the start of the "screen" line with a lone CR.
    write_formatted(7, "(' file')");
    write_formatted(6, "('+again')");
  });
  EXPECT_EQ(out, "\r\nscreen\ragain\r\n");
  EXPECT_EQ(contents(file), " file\r\n");
}

// Calls run_program directly because the output stream must be readable while the dialogue is
// still running. The text seen has no CR LF after "a", since a line is ended by what follows it.
TEST(ConsoleUnit, FlushPushesTheOutputNow) {
  std::istringstream in;
  std::ostringstream out;
  std::string seen;
  run_program(
      [&] {
        open_unit(6, "CON", OpenMode::Console);
        write_formatted(6, "(' a')");
        flush_unit(6);
        seen = out.str();
      },
      in, out);
  EXPECT_EQ(seen, "\r\na");
}

TEST(ConsoleUnit, CloseEndsItsPendingLine) {
  EXPECT_EQ(run([] {
              open_unit(6, "CON", OpenMode::Console);
              write_formatted(6, "(' a')");
              // Closing writes the CR LF and leaves no line pending, so the end of the run must
              // not add a second one.
              close_unit(6);
            }),
            "\r\na\r\n");
}

TEST(ConsoleUnit, ReopeningStartsTheLineStateAfresh) {
  // Connecting sets line control and clears the pending line: the end of
  // the run has no line left to end.
  EXPECT_EQ(run([] {
              open_unit(6, "CON", OpenMode::Console);
              write_formatted(6, "(' a')");
              // Unlike close_unit in the test above, connecting again writes no CR LF after "a".
              open_unit(6, "CON", OpenMode::Console);
            }),
            "\r\na");
}

}  // namespace
}  // namespace console
