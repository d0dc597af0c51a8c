// Records appended by several processes at once follow each other whole;
// a record cut short by a file-size limit is taken back whole; a pipe and a
// symbolic link at the name are refused without a byte written.
#include "safe_file/record_append.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/temporary_folder.hpp"

namespace safe_file {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Record r of writer w: a first line naming both, lines of w's letter (long
/// enough that a torn write would show), and a closing line.
std::string record(int w, int r) {
  std::string text = "BEGIN " + std::to_string(w) + " " + std::to_string(r) + "\n";
  for (int line = 0; line < 40 + 7 * r; ++line) text += std::string(200, static_cast<char>('a' + w)) + "\n";
  return text + "END " + std::to_string(w) + " " + std::to_string(r) + "\n";
}

class RecordAppendTest : public test_support::TemporaryFolderTest {};

TEST_F(RecordAppendTest, ConcurrentWritersAppendWholeRecords) {
  const fs::path log = folder_ / "MATCHCHART.LOG";
  constexpr int kWriters = 6;
  constexpr int kRecords = 30;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int r = 0; r < kRecords; ++r)
        if (!append_record(log.string(), record(w, r)).empty()) ::_exit(1);
      ::_exit(0);
    }
  }
  for (int w = 0; w < kWriters; ++w) {
    int status = 0;
    ::wait(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Read back record by record: each is exactly as written, and each
  // writer's records come in its own order.
  const std::string text = text_of(log);
  std::map<int, int> next;
  std::size_t at = 0;
  int records = 0;
  while (at < text.size()) {
    std::istringstream head(text.substr(at, 32));
    std::string begin;
    int w = -1, r = -1;
    head >> begin >> w >> r;
    ASSERT_EQ(begin, "BEGIN") << "at byte " << at;
    ASSERT_TRUE(w >= 0 && w < kWriters);
    EXPECT_EQ(r, next[w]++);
    const std::string expected = record(w, r);
    ASSERT_EQ(text.compare(at, expected.size(), expected), 0) << "record " << w << " " << r << " torn";
    at += expected.size();
    ++records;
  }
  EXPECT_EQ(records, kWriters * kRecords);
}

TEST_F(RecordAppendTest, ARecordCutByAFileSizeLimitIsTakenBack) {
  const fs::path prn = folder_ / "MATCHCHART.PRN";
  ASSERT_EQ(append_record(prn.string(), std::string(100, 'p')), "");
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  const rlimit limit{150, previous.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string failure = append_record(prn.string(), std::string(100, 'q'));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(failure, "File too large");
  EXPECT_EQ(text_of(prn), std::string(100, 'p'));
}

TEST_F(RecordAppendTest, APipeOrALinkAtTheNameIsRefused) {
  const fs::path fifo = folder_ / "MATCHCHART.PRN";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(append_record(fifo.string(), "page"), "it is not a regular file");
  const fs::path victim = folder_ / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, folder_ / "MATCHCHART.LOG");
  EXPECT_EQ(append_record((folder_ / "MATCHCHART.LOG").string(), "record"),
            "it is a symbolic link, which is not followed; remove it or start in another folder");
  EXPECT_EQ(text_of(victim), "precious");
}

}  // namespace
}  // namespace safe_file
