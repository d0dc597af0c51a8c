// A test fixture for tests that write files: each test gets a new, empty
// folder of its own under the system's temporary folder, removed with all it
// holds when the test ends, so no test sees another's files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

/// A folder of this test program's own under the system's temporary folder,
/// made at first use and removed with all it holds when the program ends:
/// two runs of the suite at once never meet in a file of the same name.
inline const std::filesystem::path& program_folder() {
  static const struct Folder {
    std::filesystem::path path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "rfkit_test.XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error(
          "cannot make a temporary folder", pattern, std::error_code(errno, std::generic_category()));
      path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

class TemporaryFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rfkit_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

}  // namespace test_support
