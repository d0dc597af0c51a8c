// The report file as the dialogue leaves it: a report that cannot be written
// ends the run with a failure report naming CARMIX.OUT and leaves the
// previous report as it was; a complete report replaces CARMIX.OUT, also
// when that is a symbolic link, and keeps the previous report's permissions.
#include "programs/carmix/dialogue.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace carmix {
namespace {

namespace fs = std::filesystem;

// The initial values at upper order 2 find nothing, but the windows and
// carriers records still go to the file.
constexpr const char* kNothingFound = "/\n/\n/\ny\nn\n";
constexpr const char* kNothingFoundReport =
    " \r\n"
    "  Windows :  Lower-Freq-Upper     Lower-Nord-Upper\r\n"
    "             449.575   449.625        1          2\r\n"
    " \r\n"
    "  Carriers:    Fa       Fb       Fc       Fd       Fe       Fo1      Fo2  \r\n"
    "            450.350  453.700  453.325  453.200  472.838  444.600  460.300\r\n";
constexpr const char* kOldReport = "an earlier report\r\nof two lines\r\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// The names in the folder, to show that no temporary file stays behind.
std::vector<std::string> folder_names() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class InFreshFolder : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("carmix-dialogue-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

  std::string run(const std::string& typed) {
    std::istringstream in(typed);
    std::ostringstream out;
    console::run_program(run_dialogue, in, out);
    return out.str();
  }

  fs::path home_;
  fs::path folder_;
};

/// Writes beyond `bytes` fail with EFBIG (a full disk, for this process).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

TEST_F(InFreshFolder, FullDiskEndsTheRunAndKeepsThePreviousReport) {
  write_file("CARMIX.OUT", kOldReport);
  std::string text;
  {
    FileSizeLimit limit(100);
    text = run(kNothingFound);
  }
  EXPECT_NE(text.find("\r\n? Error: Device full error in file CARMIX.OUT\r\n"), std::string::npos) << text;
  // The run ends there: no listing, no again-question.
  EXPECT_EQ(text.find("again (y/n)"), std::string::npos) << text;
  EXPECT_EQ(read_file("CARMIX.OUT"), kOldReport);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"CARMIX.OUT"});
}

TEST_F(InFreshFolder, FullDiskLeavesNoReportWhereThereWasNone) {
  std::string text;
  {
    FileSizeLimit limit(100);
    text = run(kNothingFound);
  }
  EXPECT_NE(text.find("\r\n? Error: Device full error in file CARMIX.OUT\r\n"), std::string::npos) << text;
  EXPECT_EQ(folder_names(), std::vector<std::string>{});
}

TEST_F(InFreshFolder, SymbolicLinkIsReplacedNotWrittenThrough) {
  write_file("elsewhere", kOldReport);
  fs::create_symlink("elsewhere", "CARMIX.OUT");
  const std::string text = run(kNothingFound);
  EXPECT_NE(text.find("opened OLD file: CARMIX.OUT"), std::string::npos) << text;
  EXPECT_FALSE(fs::is_symlink("CARMIX.OUT"));
  EXPECT_EQ(read_file("CARMIX.OUT"), kNothingFoundReport);
  EXPECT_EQ(read_file("elsewhere"), kOldReport);
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"CARMIX.OUT", "elsewhere"}));
}

TEST_F(InFreshFolder, DanglingSymbolicLinkIsReplacedToo) {
  fs::create_symlink("nowhere/at/all", "CARMIX.OUT");
  const std::string text = run(kNothingFound);
  EXPECT_NE(text.find("opened OLD file: CARMIX.OUT"), std::string::npos) << text;
  EXPECT_FALSE(fs::is_symlink("CARMIX.OUT"));
  EXPECT_EQ(read_file("CARMIX.OUT"), kNothingFoundReport);
}

TEST_F(InFreshFolder, ReplacedReportKeepsItsPermissions) {
  write_file("CARMIX.OUT", kOldReport);
  fs::permissions("CARMIX.OUT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  run(kNothingFound);
  EXPECT_EQ(read_file("CARMIX.OUT"), kNothingFoundReport);
  EXPECT_EQ(fs::status("CARMIX.OUT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(InFreshFolder, NewReportGetsTheUsualPermissions) {
  const mode_t mask = ::umask(027);
  run(kNothingFound);
  ::umask(mask);
  EXPECT_EQ(read_file("CARMIX.OUT"), kNothingFoundReport);
  struct stat info {};
  ASSERT_EQ(::stat("CARMIX.OUT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace carmix
