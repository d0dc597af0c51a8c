// Fuzzes the --input files of every program through the real batch path:
// the file is written to disk and the program's command line runs with
// --input FILE, its header naming options and its rows the cases, to an exit
// status of 0, 1 or 2 with no sanitizer report. Output goes to /dev/null.
// carmix's files naming an order are left out (a search of a high order is
// long, not faulty), as are matchchart's dialogue and file-writing options.
//
// Input layout: byte 0 chooses the program and command, byte 1 the output
// format; the rest is the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_files.hpp"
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
  std::vector<std::string> words;  ///< the program and its command
  int (*run)(int, char**);
};

const std::vector<Entry>& programs() {
  static const std::vector<Entry> kPrograms = {
      {{"lossnet"}, lossnet::run_command_line},
      {{"lumpcalc", "reactance"}, lumpcalc::run_command_line},
      {{"lumpcalc", "resonance"}, lumpcalc::run_command_line},
      {{"lumpcalc", "loss"}, lumpcalc::run_command_line},
      {{"lumpcalc", "series-to-parallel"}, lumpcalc::run_command_line},
      {{"lumpcalc", "parallel-to-series"}, lumpcalc::run_command_line},
      {{"qpoint"}, qpoint::run_command_line},
      {{"tracecalc", "microstrip"}, tracecalc::run_command_line},
      {{"tracecalc", "stripline"}, tracecalc::run_command_line},
      {{"tracecalc", "cpw"}, tracecalc::run_command_line},
      {{"tracecalc", "coplanar"}, tracecalc::run_command_line},
      {{"twotone"}, twotone::run_command_line},
      {{"twotone", "cascade"}, twotone::run_command_line},
      {{"carmix"}, carmix::run_command_line},
      {{"matchchart", "fit"}, matchchart::run_command_line},
  };
  return kPrograms;
}

bool left_out(const Entry& entry, std::string_view text) {
  if (entry.words[0] == "carmix" && text.find("order") != std::string_view::npos) return true;
  if (entry.words[0] == "matchchart")
    for (std::string_view word : {"load", "plot", "write", "design"})
      if (text.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Entry& entry = programs()[data[0] % programs().size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (left_out(entry, text)) return 0;
  const std::string path = fuzz_files::put("input.csv", text);
  std::vector<std::string> words = entry.words;
  words.push_back("--input");
  words.push_back(path);
  if (data[1] % 3 == 1) words.push_back("--csv");
  if (data[1] % 3 == 2) words.push_back("--json");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int status = entry.run(static_cast<int>(words.size()), argv.data());
  if (status < 0 || status > 2) {
    std::fprintf(stderr, "%s exited with status %d\n", entry.words[0].c_str(), status);
    std::abort();
  }
  return 0;
}
