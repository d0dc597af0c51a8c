// Writing a file whole: the bytes and the usual permissions, symlinks at the
// name or at a guessable temporary name left unfollowed, failures that leave
// the old file and no temporary behind, and writers racing for one name.
#include "programs/matchchart/fit/whole_file.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/temporary_folder.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace matchchart {
namespace {

namespace fs = std::filesystem;

/// A fresh folder for one test.
fs::path folder(const std::string& name) {
  fs::path path = test_support::program_folder() / ("whole_file_" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t entries(const fs::path& path) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
}

TEST(WholeFile, WritesTheBytesWithTheUsualPermissions) {
  fs::path dir = folder("bytes");
  fs::path target = dir / "chart.svg";
  mode_t old = ::umask(022);
  write_whole_file(target.string(), std::string("first\0second", 12));
  ::umask(old);
  EXPECT_EQ(contents(target), std::string("first\0second", 12));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  write_whole_file(target.string(), "");  // replaced, not appended
  EXPECT_EQ(contents(target), "");
  EXPECT_EQ(entries(dir), 1u);
}

TEST(WholeFile, PlantedSymlinksAreNeverWrittenThrough) {
  fs::path dir = folder("symlinks");
  fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep me";
  fs::path target = dir / "chart.svg";
  // The old fixed temporary name, and the target itself, pointing at the victim.
  fs::create_symlink(victim, dir / "chart.svg.partial");
  fs::create_symlink(victim, target);
  write_whole_file(target.string(), "<svg/>");
  EXPECT_EQ(contents(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(contents(target), "<svg/>");
  EXPECT_TRUE(fs::is_symlink(dir / "chart.svg.partial"));
  EXPECT_EQ(entries(dir), 3u);
}

TEST(WholeFile, AFailureSaysWhyAndLeavesNothingBehind) {
  fs::path dir = folder("failures");
  std::ofstream(dir / "plain") << "a file, not a folder";
  fs::create_directory(dir / "taken");
  struct Case {
    fs::path target;
    std::string reason;
  };
  const Case kCases[] = {
      {dir / "missing" / "chart.svg", "No such file or directory"},
      {dir / "plain" / "chart.svg", "Not a directory"},
      {dir / "taken", "Is a directory"},  // the rename fails after the data is written
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target.string());
    try {
      write_whole_file(c.target.string(), "data");
      ADD_FAILURE() << "written";
    } catch (const WholeFileError& e) {
      EXPECT_EQ(e.what(), c.reason);
    }
  }
  EXPECT_EQ(entries(dir), 2u);  // "plain" and "taken", no temporary file
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
  EXPECT_THROW(write_whole_file("", "data"), WholeFileError);
}

TEST(WholeFile, RacingWritersEachLeaveAWholeFile) {
  fs::path dir = folder("race");
  fs::path target = dir / "chart.png";
  constexpr int kWriters = 15;
  std::vector<std::string> texts;
  for (int k = 0; k < kWriters; ++k) texts.push_back(std::string(200000 + 1000 * k, static_cast<char>('a' + k)));
  std::vector<int> failures(kWriters, 0);
  std::vector<std::thread> writers;
  for (int k = 0; k < kWriters; ++k) {
    writers.emplace_back([&, k] {
      try {
        write_whole_file(target.string(), texts[static_cast<std::size_t>(k)]);
      } catch (const WholeFileError&) {
        failures[static_cast<std::size_t>(k)] = 1;
      }
    });
  }
  for (std::thread& t : writers) t.join();
  for (int k = 0; k < kWriters; ++k) EXPECT_EQ(failures[static_cast<std::size_t>(k)], 0) << k;
  std::string result = contents(target);
  bool whole = false;
  for (const std::string& text : texts) whole = whole || result == text;
  EXPECT_TRUE(whole) << result.size() << " bytes";
  EXPECT_EQ(entries(dir), 1u);
}

}  // namespace
}  // namespace matchchart
