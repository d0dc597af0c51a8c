// Runs one transcript case: pipes the case's typed script into a built
// program in a fresh temporary folder and compares the exact bytes it writes
// to standard output (and to any files named by the case) with the case.
//
// A case file is a list of sections, each opened by a line "--- <kind> [name]":
//   input            each line is one typed line (a line feed is appended)
//   input-raw        the bytes exactly as escaped; the file's own line ends ignored
//   output           expected standard output; the file's own line ends ignored
//   output-text      expected standard output; each line gets a line feed
//   file NAME        expected contents of a file the program leaves (as output)
//   file-text NAME   the same, each line with a line feed
//   no-file NAME     the program must leave no file of that name
//   setup-file NAME  a file placed in the folder before the run (as output)
//   setup-dir NAME   a folder placed there before the run
//   exit             the expected exit status (default 0)
//   args             the program's arguments, one a line (none by default)
// Lines before the first section and lines starting with "#!" are comments.
// Escapes in every section: \r \n \t \e (ESC) \\ \xHH; "\" at a line end
// inside a line-based section drops that line's line feed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process_runner.hpp"

namespace fs = std::filesystem;
using rfkit_tests::read_file;

namespace {

struct Section {
  std::string kind;
  std::string name;
  std::vector<std::string> lines;
};

std::string unescape(const std::string& text, bool* dropped_line_end) {
  std::string out;
  if (dropped_line_end) *dropped_line_end = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 == text.size()) {
      if (dropped_line_end) *dropped_line_end = true;
      break;
    }
    char e = text[++i];
    switch (e) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'e': out += '\x1b'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        if (i + 2 >= text.size()) throw std::runtime_error("bad \\x escape");
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      }
      default: throw std::runtime_error(std::string("unknown escape \\") + e);
    }
  }
  return out;
}

std::string joined(const Section& section, bool line_based) {
  std::string out;
  for (const std::string& line : section.lines) {
    bool dropped = false;
    out += unescape(line, &dropped);
    if (line_based && !dropped) out += '\n';
  }
  return out;
}

/// Bytes made visible: control bytes as escapes, a real line break after LF.
std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

bool compare(const std::string& what, const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::cerr << "MISMATCH in " << what << " at byte " << at << " (expected " << expected.size()
            << " bytes, got " << actual.size() << ")\n";
  std::size_t from = at > 200 ? at - 200 : 0;
  std::cerr << "--- expected (from byte " << from << ")\n" << visible(expected.substr(from, 600))
            << "\n--- actual (from byte " << from << ")\n" << visible(actual.substr(from, 600)) << "\n---\n";
  return false;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: transcript_runner <program> <case file>\n";
    return 2;
  }
  fs::path program = fs::absolute(argv[1]);
  std::ifstream case_in(argv[2], std::ios::binary);
  if (!case_in) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 2;
  }

  std::vector<Section> sections;
  std::string line;
  while (std::getline(case_in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      Section s;
      std::istringstream words(line.substr(4));
      words >> s.kind;
      std::getline(words >> std::ws, s.name);
      sections.push_back(s);
    } else if (!sections.empty() && line.rfind("#!", 0) != 0) {
      sections.back().lines.push_back(line);
    }
  }

  try {
    std::string input;
    std::string expected_output;
    bool check_output = false;
    int expected_exit = 0;
    std::vector<std::string> arguments;
    fs::path dir = fs::temp_directory_path() /
                   ("rfkit-transcript-" + std::to_string(getpid()) + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);

    for (const Section& s : sections) {
      if (s.kind == "input") input += joined(s, true);
      else if (s.kind == "input-raw") input += joined(s, false);
      else if (s.kind == "output") { expected_output += joined(s, false); check_output = true; }
      else if (s.kind == "output-text") { expected_output += joined(s, true); check_output = true; }
      else if (s.kind == "setup-file") write_file(dir / s.name, joined(s, false));
      else if (s.kind == "setup-dir") fs::create_directories(dir / s.name);
      else if (s.kind == "args") {
        for (const std::string& l : s.lines) arguments.push_back(unescape(l, nullptr));
      }
      else if (s.kind == "exit") {
        for (const std::string& l : s.lines)
          if (!l.empty()) expected_exit = std::stoi(l);
      } else if (s.kind != "file" && s.kind != "file-text" && s.kind != "no-file") {
        throw std::runtime_error("unknown section kind: " + s.kind);
      }
    }

    rfkit_tests::ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.folder = dir;
    run.input = input;
    run.output_file = dir / ".stdout";
    run.error_file = dir / ".stderr";
    run.environment = {{"LANG", "C"}, {"LC_ALL", "C"}, {"TERM", "dumb"}};
    run.timeout_seconds = 60;
    rfkit_tests::ProcessResult result = rfkit_tests::run_process(run);
    if (result.timed_out) {
      std::cerr << "TIMEOUT: the program did not end within 60 seconds\n";
      return 1;
    }

    bool ok = true;
    std::string errors = read_file(dir / ".stderr");
    if (!result.exited) {
      std::cerr << "the program ended by signal " << result.signal << "\n";
      ok = false;
    } else if (result.exit_status != expected_exit) {
      std::cerr << "exit status " << result.exit_status << ", expected " << expected_exit << "\n";
      ok = false;
    }
    if (check_output) ok = compare("standard output", expected_output, read_file(dir / ".stdout")) && ok;
    for (const Section& s : sections) {
      if (s.kind == "file" || s.kind == "file-text") {
        if (!fs::is_regular_file(dir / s.name)) {
          std::cerr << "the program left no file " << s.name << "\n";
          ok = false;
        } else {
          ok = compare("file " + s.name, joined(s, s.kind == "file-text"), read_file(dir / s.name)) && ok;
        }
      } else if (s.kind == "no-file" && fs::exists(dir / s.name)) {
        std::cerr << "the program left a file " << s.name << "\n";
        ok = false;
      }
    }
    if (!ok && !errors.empty()) std::cerr << "--- standard error\n" << errors << "\n";
    if (ok) fs::remove_all(dir);
    else std::cerr << "(the run's folder is kept: " << dir << ")\n";
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "bad case file " << argv[2] << ": " << e.what() << "\n";
    return 2;
  }
}
