// Fuzzes the command lines of all seven programs with the options the
// free-text harness (command_lines_fuzz.cpp) leaves out: files to read
// (--load, --design, --tx, --stages, --substrates, --input, missing ones, a
// folder), files to write (--plot, --write-s1p, --write-s2p), carmix's
// --order, --force, --time-limit and --list, two-colon ranges and long
// lists. Every run ends with a status of 0, 1 or 2 and no sanitizer report.
// The runs take place in a folder of their own holding good and broken
// files; standard input is empty (a dialogue started by --load or --design
// ends at once) and all output is dropped. carmix's searches are bounded by
// a time limit of at most 2 s, so that a long search is no hang.
//
// Input layout: byte 0 chooses the program and command; then each option
// is a byte choosing it and a byte choosing its value, a value byte of 255
// taking the next bytes up to a zero byte as the value itself.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz_files.hpp"
#include "silent_streams.hpp"
#include "programs/carmix/command_line.hpp"
#include "programs/lossnet/command_line.hpp"
#include "programs/lumpcalc/command_line.hpp"
#include "programs/matchchart/fit/command_line.hpp"
#include "programs/matchchart/record_check.hpp"
#include "programs/qpoint/command_line.hpp"
#include "programs/tracecalc/command_line.hpp"
#include "programs/twotone/command_line.hpp"

namespace {

struct Entry {
  std::vector<std::string> words;
  int (*run)(int, char**);
  std::vector<std::string> options;
};

const std::vector<std::string> kLumped = {"--f", "--l", "--c", "--z", "--q", "--element", "--rs", "--xs", "--rp", "--xp"};
const std::vector<std::string> kLine = {"--w", "--wa", "--wb", "--h", "--s", "--er", "--zo", "--zoe", "--zoo",
                                        "--model", "--t", "--f", "--len", "--deg", "--tand", "--rho", "--rough",
                                        "--rough-model", "--substrate", "--substrates", "--verify", "--grounded"};

const std::vector<Entry>& programs() {
  static const std::vector<Entry> kPrograms = {
      {{"carmix"}, carmix::run_command_line,
       {"--window", "--order", "--carriers", "--hits", "--dialogue-search", "--force", "--time-limit"}},
      {{"carmix", "site"}, carmix::run_command_line,
       {"--tx", "--rx", "--order", "--max-tx", "--list", "--culprits", "--method", "--force", "--time-limit"}},
      {{"lossnet"}, lossnet::run_command_line, {"--z1", "--z2", "--loss", "--type", "--power", "--series"}},
      {{"lumpcalc", "reactance"}, lumpcalc::run_command_line, kLumped},
      {{"lumpcalc", "resonance"}, lumpcalc::run_command_line, kLumped},
      {{"lumpcalc", "loss"}, lumpcalc::run_command_line, kLumped},
      {{"lumpcalc", "series-to-parallel"}, lumpcalc::run_command_line, kLumped},
      {{"qpoint"}, qpoint::run_command_line, {"--vcc", "--vbe", "--bb", "--brf", "--r1", "--r2", "--r3"}},
      {{"tracecalc", "microstrip"}, tracecalc::run_command_line, kLine},
      {{"tracecalc", "stripline"}, tracecalc::run_command_line, kLine},
      {{"tracecalc", "cpw"}, tracecalc::run_command_line, kLine},
      {{"twotone"}, twotone::run_command_line,
       {"--gain", "--products-down", "--tone-level", "--required-down", "--required-level"}},
      {{"twotone", "cascade"}, twotone::run_command_line, {"--stage", "--stages", "--bandwidth", "--snr"}},
      {{"matchchart"}, matchchart::run_command_line, {"--load", "--at", "--points", "--z0", "--design"}},
      {{"matchchart", "fit"}, matchchart::run_command_line,
       {"--load", "--at", "--points", "--z0", "--point", "--network", "--zl", "--v", "--stub", "--series",
        "--q-l", "--q-c", "--plot", "--grid", "--write-s2p", "--write-s1p", "--touchstone-format", "--c-min",
        "--c-max", "--l-min", "--l-max", "--len-max"}},
  };
  return kPrograms;
}

// Options every command has; --time-limit is chosen among kTimes alone.
const std::vector<std::string> kCommon = {"--csv", "--json", "--input", "--help"};

std::string long_list() {
  std::string list;
  for (int i = 0; i < 40; ++i) list += (i ? "," : "") + std::to_string(440 + i) + ".5";
  return list;
}

const std::vector<std::string>& values() {
  static const std::vector<std::string> kValues = {
      "0", "1", "-1", "3", "27", "50", "75", "2.5k", "100n", "3.3pF", "435MHz", "1e308", "1e-308", "nan", "inf",
      "abc", "", "1:5:1", "5:1:1", "1:5:0", "0:1e300:1e-300", "1:100000:1", "1:10:0.5", "449:451", "8.5:9.5",
      "440:460", "1,2,3", "450.35,453.7,444.6", "10,11", long_list(), "3,5", "435:25,15", "470:30,-5",
      "good.s1p", "bad.s1p", "none.s1p", "folder", "out.svg", "out.png", "out.s1p", "out.s2p", "good.s1p.svg",
      "tx.csv", "rx.csv", "stages.csv", "subs.csv", "bad.csv", "MATCHCHART.LOG", "input.csv", "series-L,shunt-C",
      "shunt-line", "transformer,series-R", "E24", "open", "zy", "MA", "tee", "RX1", "A", "FR4", "classic",
      "LNA,18,1.2,5", "filter,-1.5", "exact", "-",
  };
  return kValues;
}

const std::vector<std::string> kTimes = {"0.5", "0", "-1", "nan", "abc", "1e-9", "2"};

void write_folder_files() {
  fuzz_files::put("good.s1p", "# MHz S RI R 50\n430 0.1 0.2\n435 0.12 0.18\n440 0.15 0.1\n");
  fuzz_files::put("bad.s1p", "# MHz S RI R 50\n430 0.1\n");
  fuzz_files::put("tx.csv", "name,frequency\nA,450\nB,451\nC,452.5\n");
  fuzz_files::put("rx.csv", "name,frequency,bandwidth\nRX1,449.9,0.2\nRX2,454,0.2\n");
  fuzz_files::put("stages.csv", "name,gain,nf,iip3\nfilter,-1.5\nLNA,18,1.2,5\n");
  fuzz_files::put("subs.csv", "name,er,tand,f_GHz,heights_mm,description\nA,4.4,0.02,1,1.6,test\n");
  fuzz_files::put("bad.csv", "name,gain\n\"open\n");
  fuzz_files::put("input.csv", "z1,z2,loss\n75,50,10\n");
  const std::string design =
      "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS\nLOAD\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n       10.000          25.000           5.000\n"
      "SECTION 1 KEPT: SERIES INDUCTOR, L = .05 UH\nEND OF DESIGN, 1 SECTION KEPT\n";
  fuzz_files::put("MATCHCHART.LOG", design + matchchart::check_line(design, "1", 1));
  std::filesystem::create_directories(fuzz_files::folder() + "/folder");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_standard_streams();
  write_folder_files();
  if (chdir(fuzz_files::folder().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Entry& entry = programs()[data[0] % programs().size()];
  std::vector<std::string> words = entry.words;
  bool timed = false;
  std::size_t at = 1;
  while (at < size && words.size() < 40) {
    const std::size_t pick = data[at++] % (entry.options.size() + kCommon.size());
    const std::string& option = pick < entry.options.size() ? entry.options[pick] : kCommon[pick - entry.options.size()];
    words.push_back(option);
    if (option == "--csv" || option == "--json" || option == "--help" || option == "--force" ||
        option == "--hits" || option == "--dialogue-search" || option == "--culprits" || option == "--verify" ||
        option == "--grounded")
      continue;
    if (at >= size) break;
    const std::uint8_t choice = data[at++];
    if (option == "--time-limit") {
      words.push_back(kTimes[choice % kTimes.size()]);
      timed = true;
    } else if (choice == 255) {
      std::string raw;
      while (at < size && data[at] != 0) raw += static_cast<char>(data[at++]);
      ++at;
      words.push_back(raw);
    } else {
      words.push_back(values()[choice % values().size()]);
    }
  }
  // A long search ends at the time limit: carmix's own way to stop.
  if (entry.words[0] == "carmix" && !timed) {
    words.push_back("--time-limit");
    words.push_back("2");
  }
  if (words.size() == entry.words.size() && entry.words.size() == 1) return 0;  // the dialogue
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
