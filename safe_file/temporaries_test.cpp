// Temporaries left by killed runs: the next run removes the ones of its own
// program that no live run holds and that are a few seconds old, and
// nothing else (a user's "CARMIX.OUT.backup", another program's, a young or
// a held one, a link). The signal-safe remover unlinks the live ones.
#include "safe_file/temporaries.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "safe_file/whole_file.hpp"
#include "tests/temporary_folder.hpp"

namespace safe_file {
namespace {

namespace fs = std::filesystem;

class TemporariesTest : public test_support::TemporaryFolderTest {
 protected:
  fs::path plant(const std::string& name, std::chrono::seconds age = std::chrono::seconds(60)) {
    const fs::path path = folder_ / name;
    std::ofstream(path) << "part of a file";
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
  }
};

TEST_F(TemporariesTest, RemovesOnlyStaleTemporariesOfItsOwnProgram) {
  const std::vector<fs::path> dead = {plant("CARMIX.OUT.carmix-a1B2c3"), plant("x y.csv.carmix-ZZZZZZ")};
  const fs::path young = plant("CARMIX.OUT.carmix-yOuNg1", std::chrono::seconds(0));
  const fs::path held = plant("CARMIX.OUT.carmix-held01");
  const int holder = ::open(held.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const std::vector<fs::path> others = {plant("CARMIX.OUT.backup"), plant("CARMIX.OUT.a1B2c3"),
                                        plant("chart.svg.matchchart-a1B2c3"), plant("CARMIX.OUT.carmix-toolong1"),
                                        plant("CARMIX.OUT.carmix-a-b_c1")};
  const fs::path victim = plant("victim");
  fs::create_symlink(victim, folder_ / "CARMIX.OUT.carmix-link01");

  std::vector<std::string> removed = remove_stale(folder_.string(), "carmix");
  ::close(holder);
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected;
  for (const fs::path& path : dead) expected.push_back(path.string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const fs::path& path : dead) EXPECT_FALSE(fs::exists(path)) << path;
  for (const fs::path& path : others) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(young));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::is_symlink(folder_ / "CARMIX.OUT.carmix-link01"));
  EXPECT_TRUE(fs::exists(victim));
}

TEST_F(TemporariesTest, ALiveRunsTemporaryIsHeldAndTheSignalSafeRemoverUnlinksIt) {
  WholeFile file((folder_ / "chart.svg").string(), "matchchart");
  file.write("<svg");
  fs::last_write_time(file.temporary(), fs::file_time_type::clock::now() - std::chrono::seconds(60));
  EXPECT_TRUE(remove_stale(folder_.string(), "matchchart").empty());
  EXPECT_TRUE(fs::exists(file.temporary()));
  remove_temporaries_now();
  EXPECT_FALSE(fs::exists(file.temporary()));
}

}  // namespace
}  // namespace safe_file
