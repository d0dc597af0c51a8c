// A report file that cannot take the report: the run must end with a failure
// report naming CARMIX.OUT instead of going on as if the report were written.
#include "programs/carmix/dialogue.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "console/console.hpp"

namespace carmix {
namespace {

namespace fs = std::filesystem;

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
  fs::path home_;
  fs::path folder_;
};

TEST_F(InFreshFolder, FullDiskEndsTheRunWithAFailureReport) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  fs::create_symlink("/dev/full", "CARMIX.OUT");
  // The initial values at upper order 2 find nothing, but the windows and
  // carriers records still go to the file.
  std::istringstream in("/\n/\n/\ny\nn\n");
  std::ostringstream out;
  EXPECT_EQ(console::run_program(run_dialogue, in, out), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("\r\n? Error: Device full error in file CARMIX.OUT\r\n"), std::string::npos) << text;
  // The run ends there: no listing, no again-question.
  EXPECT_EQ(text.find("again (y/n)"), std::string::npos) << text;
}

}  // namespace
}  // namespace carmix
