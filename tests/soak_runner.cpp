// Soak runs: drives one built program with a few hundred generated, seeded
// scripts (numbers over wide ranges, zeros, negatives, huge and tiny values,
// letters, NUL and other control bytes, very long lines, and input that ends
// after every line of a script) and checks that every run ends in time, with
// the expected exit status, and with its output ending in a complete line.
// For carmix the report file must be absent or end with a complete record.
//
// usage: soak_runner <program> <kind> [runs] [seed]
//   kind: lossnet qpoint twotone lumpcalc carmix tracecalc matchchart
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process_runner.hpp"

namespace fs = std::filesystem;
using rfkit_tests::read_file;

namespace {

struct Vocabulary {
  std::vector<std::string> words;  // the program's own answers
  bool small_integers_only = false;  // carmix: a large upper order means a long search
  bool no_tiny_steps = false;        // lossnet: a tiny loss step means millions of table rows
};

Vocabulary vocabulary_for(const std::string& kind) {
  if (kind == "lossnet") return {{}, false, true};
  if (kind == "qpoint") return {{"Y", "N", "n", "y"}};
  if (kind == "lumpcalc")
    return {{"", "FL", "FC", "LC", "SE", "EX", "fl", "F", "L", "Z", "C", "X", "SP", "PS", "sp"}};
  if (kind == "carmix") return {{"y", "Y", "n", ""}, true};
  if (kind == "tracecalc")
    return {{"C", "S", "M", "c", "s", "m", "single", "coupled", "x", "", "E", "end"}};
  if (kind == "matchchart")
    return {{"1", "2", "Y", "y", "N", "D", "S", "U", "d", "O", "14", "15", "3", "6", "", "YES"}};
  return {};
}

class ScriptMaker {
 public:
  ScriptMaker(const Vocabulary& vocabulary, unsigned seed) : vocabulary_(vocabulary), random_(seed) {}

  std::string number() {
    switch (pick(12)) {
      case 0: return "0";
      case 1: return std::to_string(pick(11));
      case 2: return "-" + std::to_string(pick(1000));
      case 3: return fixed(uniform(-1e3, 1e3));
      case 4: return fixed(uniform(vocabulary_.no_tiny_steps ? 0.1 : 0.0, 100.0));
      case 5:
        return "1e" + std::to_string(static_cast<int>(pick(80)) - (vocabulary_.no_tiny_steps ? 0 : 40));
      case 6: return "-9.9e" + std::to_string(pick(45));
      case 7: return "1e39";
      case 8: return "3*" + fixed(uniform(0.0, 10.0));
      case 9: return "1.5-3";
      case 10: return std::to_string(pick(vocabulary_.no_tiny_steps ? 1000 : 100000));
      default: return fixed(uniform(vocabulary_.no_tiny_steps ? 0.1 : 0.001, 10.0));
    }
  }

  std::string junk() {
    switch (pick(8)) {
      case 0: return "abc";
      case 1: return std::string("1\0" "2", 3);
      case 2: return "\x01\x02\x7f\xff\xfe";
      case 3: return std::string(5000 + pick(20000), '7');
      case 4: return std::string(3000, ' ') + "5";
      case 5: return "'quoted'";
      case 6: return "(1,2)";
      default: return "2*3*4";
    }
  }

  std::string line() {
    unsigned roll = pick(20);
    if (roll < 2) return junk();
    if (roll < 8 && !vocabulary_.words.empty()) return vocabulary_.words[pick(vocabulary_.words.size())];
    std::string text = small_number_or_number();
    unsigned extra = pick(4);
    for (unsigned i = 0; i < extra; ++i) text += (pick(2) ? "," : " ") + small_number_or_number();
    return text;
  }

  std::vector<std::string> script(std::size_t lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines; ++i) out.push_back(line());
    return out;
  }

  unsigned pick(std::size_t n) { return static_cast<unsigned>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

 private:
  std::string small_number_or_number() {
    if (!vocabulary_.small_integers_only) return number();
    // Whole numbers stay small (they may land in the upper order);
    // reals always carry a point so they never read as one.
    if (pick(2)) return std::to_string(static_cast<int>(pick(16)) - 3);
    return fixed(uniform(-500.0, 1000.0));
  }
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
  static std::string fixed(double x) {
    std::ostringstream s;
    s.precision(6);
    s << std::fixed << x;
    return s.str();
  }

  const Vocabulary& vocabulary_;
  std::mt19937 random_;
};

struct RunResult {
  bool timed_out = false;
  bool exited = false;
  int exit_status = -1;
  int signal = 0;
  std::string output;
};

RunResult run(const fs::path& program, const fs::path& dir, const std::string& input, int seconds) {
  rfkit_tests::ProcessRun process;
  process.program = program;
  process.folder = dir;
  process.input = input;
  process.output_file = dir / ".stdout";
  process.environment = {{"LANG", "C"}, {"LC_ALL", "C"}};
  process.timeout_seconds = seconds;
  rfkit_tests::ProcessResult ended = rfkit_tests::run_process(process);
  return {ended.timed_out, ended.exited, ended.exit_status, ended.signal, read_file(dir / ".stdout")};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: soak_runner <program> <kind> [runs] [seed]\n";
    return 2;
  }
  fs::path program = fs::absolute(argv[1]);
  std::string kind = argv[2];
  int runs = argc > 3 ? std::stoi(argv[3]) : 300;
  unsigned seed = argc > 4 ? static_cast<unsigned>(std::stoul(argv[4])) : 1987u;
  bool headless = kind == "matchchart";
  std::string line_end = headless ? "\n" : "\r\n";

  Vocabulary vocabulary = vocabulary_for(kind);
  ScriptMaker maker(vocabulary, seed);
  fs::path dir = fs::temp_directory_path() / ("rfkit-soak-" + kind + "-" + std::to_string(getpid()));
  fs::create_directories(dir);

  int failures = 0;
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> lines = maker.script(4 + maker.pick(40));
    // Every fourth script also ends early, after a random number of its lines.
    std::size_t keep = (i % 4 == 3) ? maker.pick(lines.size() + 1) : lines.size();
    std::string input;
    for (std::size_t k = 0; k < keep; ++k) input += lines[k] + "\n";
    if (i % 7 == 5 && !input.empty()) input.pop_back();  // last line without its line end

    fs::remove(dir / "CARMIX.OUT");
    fs::remove(dir / "MATCHCHART.PRN");
    RunResult r = run(program, dir, input, 30);

    std::string fault;
    if (r.timed_out) fault = "did not end within 30 seconds";
    else if (!r.exited) fault = "ended by signal " + std::to_string(r.signal);
    else if (headless ? (r.exit_status != 0 && r.exit_status != 1)
                      : r.exit_status != (r.output.find("\r\n? Error: ") != std::string::npos ? 1 : 0))
      fault = "exit status " + std::to_string(r.exit_status);  // text programs: 1 only after a failure report
    else if (r.output.size() < line_end.size() ||
             r.output.compare(r.output.size() - line_end.size(), line_end.size(), line_end) != 0)
      fault = "output does not end with a complete line";
    else if (kind == "carmix" && fs::exists(dir / "CARMIX.OUT")) {
      std::string report = read_file(dir / "CARMIX.OUT");
      if (report.size() < 2 || report.compare(report.size() - 2, 2, "\r\n") != 0)
        fault = "CARMIX.OUT does not end with a complete record";
    }
    if (!fault.empty()) {
      ++failures;
      fs::path kept = dir.string() + "-failed-" + std::to_string(i) + ".in";
      std::ofstream(kept, std::ios::binary) << input;
      std::cerr << kind << " run " << i << ": " << fault << " (script kept in " << kept << ")\n";
    }
  }
  fs::remove_all(dir);
  std::cout << kind << ": " << (runs - failures) << " passed, " << failures << " failed\n";
  return failures == 0 ? 0 : 1;
}
