// Fuzzes the design record's reader (matchchart --design) with whole files.
// A record is typed in or refused with a DesignRecordError that names the
// file; one typed in starts with Z0 and the load's count, then one or two
// answers per load point, the two load answers, and whole sections, each
// ending with its keep.
//
// Input layout: byte 0 chooses how the rest is taken: as the file as it is,
// or with each design (a part from a "MATCHCHART DESIGN, " line on) closed
// by a correct check line, so that the reader's own checks of the lines
// behind the check are reached too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "programs/matchchart/design_replay.hpp"
#include "programs/matchchart/record_check.hpp"

namespace {

using matchchart::DesignRecordError;

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

/// The text with each design as one entry closed by its check line.
std::string with_checks(std::string_view text) {
  std::string out;
  std::string entry;
  int designs = 0;
  auto close = [&] {
    if (entry.empty()) return;
    out += entry + matchchart::check_line(entry, std::to_string(designs), 1);
    entry.clear();
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string line(text.substr(0, end == std::string_view::npos ? text.size() : end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with("MATCHCHART DESIGN, ")) {
      close();
      ++designs;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line of the fuzzer's own that looks like a check line stays in the
    // entry as text only when it is none.
    if (line.starts_with(matchchart::kCheckStart)) continue;
    if (!line.empty()) entry += line + "\n";
  }
  close();
  return out;
}

void check(const matchchart::DesignReplay& replay) {
  const auto& answers = replay.answers;
  if (answers.size() < 6) violated("a design typed in without its load");
  if (answers[0].prompt != std::string("WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)"))
    violated("a design typed in does not start with Z0");
  if (answers[1].prompt != std::string("HOW MANY FREQUENCIES (1-10)")) violated("no count of load points");
  const int count = std::atoi(answers[1].text.c_str());
  if (count < 1 || count > 10) violated("a count of load points outside 1 to 10");
  const std::size_t after_load = 2 + 2 * static_cast<std::size_t>(count) + 2;
  if (answers.size() < after_load) violated("fewer answers than the load needs");
  if (answers.back().text != "1" && answers.size() > after_load) violated("a section typed in without its keep");
  for (const auto& answer : answers)
    if (answer.text.empty()) violated("an empty answer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = data[0] % 2 == 0 ? std::string(raw) : with_checks(raw);
  try {
    check(matchchart::replay_design(text, "FUZZ.LOG"));
  } catch (const DesignRecordError& e) {
    if (std::string_view(e.what()).rfind("FUZZ.LOG:", 0) != 0) violated("a refusal does not name the file");
  }
  return 0;
}
