// Fuzzes the field solver through tracecalc's command line: random
// geometries of every structure, in any proportions and with any of the
// options that shape a cross-section, solved by `tracecalc solve`. Every run
// must end in a status of 0, 1 or 2 with no sanitizer report. Each solve
// asks for a coarse accuracy and a one-second limit, so that an input is
// quick and the deadline itself is exercised. (A closed-form row's
// `--verify` solves to 0.1 % with no limit, some seconds a row under the
// sanitizers: too slow a harness to find anything in a fuzzing run.)
//
// Input layout: byte 0 chooses the command, byte 1 the options present (a
// bit each); then two bytes for each number, a mantissa and an exponent, or
// an exponent byte of 255 for one of a few hostile texts; after the shape's
// numbers a byte of further options (broadside, loss) and their numbers.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "silent_streams.hpp"
#include "programs/tracecalc/command_line.hpp"

namespace {

/// Reads the input's bytes in order; past its end every byte is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return position_ < size_ ? data_[position_++] : 0; }

  /// A number as a user might type it: mantissa 1 to 9.96 times a power of
  /// ten from 1e-7 to 1e5, or now and then a text no geometry can take.
  std::string number() {
    const std::uint8_t mantissa = next(), exponent = next();
    if (exponent == 255) {
      static const char* const kHostile[] = {"0", "-1", "1e308", "1e-308", "nan", "inf", "35um", "4,4"};
      return kHostile[mantissa % std::size(kHostile)];
    }
    const double value = (1.0 + mantissa / 28.4) * std::pow(10.0, int(exponent % 13) - 7);
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

struct Command {
  const char* structure;
  bool pair;
};

constexpr Command kCommands[] = {{"microstrip", false}, {"microstrip", true}, {"stripline", false},
                                 {"stripline", true},   {"cpw", false},       {"coplanar", true}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Bytes bytes(data, size);
  const Command& command = kCommands[bytes.next() % std::size(kCommands)];
  const std::uint8_t present = bytes.next();

  std::vector<std::string> words{"tracecalc", "solve", command.structure};
  auto option = [&](const char* name) {
    words.push_back(name);
    words.push_back(bytes.number());
  };
  if (command.pair) {
    option("--wa");
    option(present & 1 ? "--wb" : "--wa");  // a repeated option is itself a case to refuse
    option("--s");
  } else {
    option("--w");
    if (std::string(command.structure) == "cpw") option("--s");
  }
  if (std::string(command.structure) != "coplanar" || present & 2) option("--h");
  if (!(present & 4)) option("--er");  // sometimes missing, which must be refused, not thrown
  if (present & 8) option("--t");
  if (present & 16) {
    const std::string structure = command.structure;
    if (structure == "microstrip") option(present & 32 ? "--cover" : "--above");
    if (structure == "stripline") option("--offset");
    if (structure == "cpw") {
      option("--ground-width");
      words.push_back("--grounded");
    }
  }
  // One more byte (0 past the input's end, so older inputs mean what they
  // meant): broadside pairs, their shift, and the loss options.
  const std::uint8_t extra = bytes.next();
  if (command.pair && std::string(command.structure) == "stripline" && extra & 1) {
    words.push_back("--broadside");
    if (extra & 2) option("--shift");
  }
  if (extra & 4) {
    option("--f");
    if (extra & 8) option("--tand");
    if (extra & 16) option("--rough");
    if (extra & 32) option("--rho");
  }
  static const char* const kAccuracy[] = {"10", "5", "2", "1"};
  words.insert(words.end(), {"--accuracy", kAccuracy[(present >> 6) & 3], "--time-limit", "1"});

  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int status = tracecalc::run_command_line(static_cast<int>(words.size()), argv.data());
  if (status < 0 || status > 2) {
    std::fprintf(stderr, "tracecalc exited with status %d\n", status);
    std::abort();
  }
  return 0;
}
