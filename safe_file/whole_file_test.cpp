// The whole-file writer against what a user's folder may hold at the
// target's name: a pipe, a device, a folder, a write-protected file (each
// refused and left as it was, no temporary left behind), a symbolic link
// (replaced, its target untouched), a temporary swapped for a link while it
// is written (refused, the link's target untouched), and a file-size limit
// (the system's reason, the old file as it was, no temporary left).
#include "safe_file/whole_file.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/temporary_folder.hpp"

namespace safe_file {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// shows that the file is there.
std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary object, closed at the end of the statement, so the bytes are in the
// file before the next line of a test looks at it. An existing file is emptied first.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorted, because a directory is listed in no set order. Comparing the full list shows a leftover
// temporary as well as a lost file.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WholeFileTest : public test_support::TemporaryFolderTest {};

TEST_F(WholeFileTest, RefusesWhatIsNotARegularWritableFileAndLeavesItAlone) {
  const fs::path fifo = folder_ / "x.s1p";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path folder = folder_ / "chart.svg";
  fs::create_directory(folder);
  const fs::path protected_file = folder_ / "kept.svg";
  put(protected_file, "the user's chart");
  // With mode 0444 the owner's write bit is clear, which refusal tests before it asks access(), so
  // this case is refused even when the tests run as the superuser.
  fs::permissions(protected_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case kCases[] = {
      {fifo.string(), "it is not a regular file (a pipe, a device or a socket); it is left alone"},
      {"/dev/null", "it is not a regular file (a pipe, a device or a socket); it is left alone"},
      {folder.string(), "Is a directory"},
      {protected_file.string(), "it is write-protected; it is left alone"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    try {
      // The refusal is thrown by the WholeFile constructor before mkstemp is reached, so neither
      // write nor commit runs and there is no temporary to clean up.
      write_whole_file(c.target, "new bytes", "rfkit");
      ADD_FAILURE() << "written";
    } catch (const WriteError& e) {
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), c.target + ": " + c.reason);
    }
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(text_of(protected_file), "the user's chart");
  EXPECT_EQ(fs::status(protected_file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"chart.svg", "kept.svg", "x.s1p"}));
}

TEST_F(WholeFileTest, ReplacesAFileWholeKeepingItsPermissionsAndALinkWithoutFollowingIt) {
  const fs::path report = folder_ / "report.txt";
  put(report, "old");
  // Mode 0600 differs from what a new file gets under a common umask such as 022 (0644), so the
  // check below can tell a kept mode from a default one.
  fs::permissions(report, fs::perms::owner_read | fs::perms::owner_write);
  write_whole_file(report.string(), "new report", "rfkit");
  EXPECT_EQ(text_of(report), "new report");
  EXPECT_EQ(fs::status(report).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const fs::path victim = folder_ / "victim";
  put(victim, "precious");
  const fs::path link = folder_ / "chart.svg";
  fs::create_symlink(victim, link);
  // The constructor's lstat sees the link itself, not a regular file, so no mode is copied from
  // the victim; the rename then replaces the link's own name.
  write_whole_file(link.string(), "<svg/>", "rfkit");
  EXPECT_EQ(text_of(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(text_of(link), "<svg/>");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"chart.svg", "report.txt", "victim"}));
}

// The temporary is written through the descriptor mkstemp gave: a link put
// at its name meanwhile is never written through, and never put in place.
TEST_F(WholeFileTest, ATemporarySwappedForALinkIsRefusedAndNothingIsWrittenThroughIt) {
  const fs::path victim = folder_ / "victim";
  put(victim, "precious");
  const fs::path target = folder_ / "CARMIX.OUT";
  put(target, "the previous report");
  WholeFile file(target.string(), "carmix");
  EXPECT_TRUE(file.temporary().starts_with(target.string() + ".carmix-"));
  // The 14 characters are ".carmix-" (8) and the six that mkstemp fills in.
  EXPECT_EQ(file.temporary().size(), target.string().size() + 14);
  file.write("half a ");
  const fs::path swapped = folder_ / "swap";
  fs::create_symlink(victim, swapped);
  // The rename takes the temporary's only name away, but the open descriptor still leads to the
  // old file, so the next write lands there and not in the victim.
  fs::rename(swapped, file.temporary());
  file.write("report");
  // commit compares the descriptor's inode with the one now at the temporary's name, and they
  // differ. It then forgets the name without unlinking it, so the planted link stays in the
  // folder.
  EXPECT_THROW(file.commit(), WriteError);
  EXPECT_EQ(text_of(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(text_of(target), "the previous report");
}

TEST_F(WholeFileTest, AFileSizeLimitIsTheWritesFailureAndLeavesNoTemporary) {
  const fs::path target = folder_ / "chart.svg";
  put(target, "old chart");
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Only the soft limit is lowered, so it can be raised again afterwards. Of the 10000 bytes the
  // first write can take 4096; the loop in write then tries the other 5904 and gets EFBIG.
  const rlimit limit{4096, previous.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  try {
    write_whole_file(target.string(), std::string(10000, 'x'), "matchchart");
    ADD_FAILURE() << "written past the limit";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.reason(), "File too large");
    EXPECT_EQ(e.error(), EFBIG);
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(text_of(target), "old chart");
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"chart.svg"});
}

TEST_F(WholeFileTest, CommitIfFreeNeverReplacesAFile) {
  const fs::path taken = folder_ / "MATCHCHART-001.png";
  put(taken, "first dump");
  WholeFile file(taken.string(), "matchchart");
  file.write("second dump");
  // A false return keeps the temporary and its descriptor open, so the same bytes can go to
  // another name after retarget without being written again.
  EXPECT_FALSE(file.commit_if_free());
  EXPECT_EQ(text_of(taken), "first dump");
  const fs::path free = folder_ / "MATCHCHART-002.png";
  file.retarget(free.string());
  EXPECT_TRUE(file.commit_if_free());
  EXPECT_EQ(text_of(free), "second dump");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"MATCHCHART-001.png", "MATCHCHART-002.png"}));
}

TEST_F(WholeFileTest, SameFileSeesThroughLinksAndSpellings) {
  const fs::path load = folder_ / "antenna.s1p";
  put(load, "! load");
  fs::create_symlink(load, folder_ / "link.s1p");
  EXPECT_TRUE(same_file(load.string(), (folder_ / "link.s1p").string()));
  EXPECT_TRUE(same_file(load.string(), (folder_ / "." / "antenna.s1p").string()));
  // No such file exists, so stat fails and the answer is false.
  EXPECT_FALSE(same_file(load.string(), (folder_ / "other.s1p").string()));
}

}  // namespace
}  // namespace safe_file
