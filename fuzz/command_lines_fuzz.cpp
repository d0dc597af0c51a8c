// Fuzzes the command lines of all seven programs in one process: any words
// after any program's name run to an exit status of 0, 1 or 2, with no
// sanitizer report. Standard input is empty and standard output and the
// messages are dropped, so that only faults are seen. Words that start a
// dialogue or write files (matchchart's --load, --plot and Touchstone
// writers), carmix's long searches, matchchart fit's --network auto (up to
// 240 fits) and ranges, which could ask for 100,000 slow cases, are left out:
// the harness looks for faults, not for long runs.
//
// Input layout: byte 0 chooses the program; the rest is its words, parted
// by newlines (at most 24 words).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "silent_streams.hpp"
#include "programs/carmix/command_line.hpp"
#include "programs/lossnet/command_line.hpp"
#include "programs/lumpcalc/command_line.hpp"
#include "programs/matchchart/fit/command_line.hpp"
#include "programs/qpoint/command_line.hpp"
#include "programs/tracecalc/command_line.hpp"
#include "programs/twotone/command_line.hpp"

namespace {

struct Entry {
  const char* name;
  int (*run)(int, char**);
};

constexpr Entry kPrograms[] = {
    {"carmix", carmix::run_command_line},       {"lossnet", lossnet::run_command_line},
    {"lumpcalc", lumpcalc::run_command_line},   {"matchchart", matchchart::run_command_line},
    {"qpoint", qpoint::run_command_line},       {"tracecalc", tracecalc::run_command_line},
    {"twotone", twotone::run_command_line},
};

bool left_out(const std::vector<std::string>& words) {
  std::size_t commas = 0;
  for (const std::string& word : words) {
    // start:stop:step; one colon (carmix's window, matchchart's points) stays.
    if (std::count(word.begin(), word.end(), ':') >= 2) return true;
    for (std::string_view start : {"--load", "--plot", "--write", "--dialogue", "--order", "--force",
                                   "--time-limit", "--site", "--list", "auto"}) {
      if (word.starts_with(start)) return true;
    }
    for (char c : word) commas += c == ',';
  }
  return commas > 16;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Entry& program = kPrograms[data[0] % std::size(kPrograms)];
  std::vector<std::string> words{program.name};
  std::string word;
  for (std::size_t i = 1; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  words.push_back(word);
  // No words at all would start the dialogue.
  if (words.size() < 2 || words.size() > 25 || left_out(words)) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int status = program.run(static_cast<int>(words.size()), argv.data());
  if (status < 0 || status > 2) {
    std::fprintf(stderr, "%s exited with status %d\n", program.name, status);
    std::abort();
  }
  return 0;
}
