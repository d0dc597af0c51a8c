// Fuzzes template scanning and write_formatted: arbitrary template text with
// items of every type. It judges only what holds whatever the layout rules
// are: nothing crashes or leaks; a text the parser calls broken ends the run
// with exactly the broken-template report and writes nothing else; a sound
// template writes records that each end with CR LF on a file unit and are
// never empty there; the console run and the file run of one statement end
// the same way, and a console run always ends its last line.
//
// Input layout:
//   byte 0      bit 0-3: item count; bit 4: the terminal channel (else unit 6)
//   item types  two bits an item, four items a byte: real, double, integer, text
//   item values real 4 bytes, double 8 bytes, integer 4 bytes, text a length
//               byte (0-15) and its bytes
//   the rest    the template text
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/template_parser.hpp"

namespace {

constexpr std::size_t kMaxItems = 15;
// Output larger than this is a legitimate consequence of large repeat counts
// and widths, not a fault; such templates are left out to keep runs fast.
constexpr std::uint64_t kMaxOutput = 1 << 20;
// The file unit's records go to a folder of this process's own.
std::string work_folder;
std::string file_name;

[[noreturn]] void violated(const char* what, const std::string& expected, const std::string& output) {
  auto show = [](const char* title, const std::string& text) {
    std::fprintf(stderr, "%s (%zu bytes):\n", title, text.size());
    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      if (u >= 32 && u < 127) std::fputc(u, stderr);
      else std::fprintf(stderr, "\\x%02X", u);
    }
    std::fputc('\n', stderr);
  };
  std::fprintf(stderr, "invariant violated: %s\n", what);
  show("expected", expected);
  show("output", output);
  std::abort();
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a + b > kMaxOutput ? kMaxOutput + 1 : a + b; }
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > (kMaxOutput + 1) / b ? kMaxOutput + 1 : a * b;
}

/// An upper bound of the bytes one walk over elements [begin, end) writes.
std::uint64_t walk_bound(const console::Template& t, std::size_t begin, std::size_t end, std::uint64_t longest_text) {
  std::uint64_t total = 0;
  for (std::size_t i = begin; i < end;) {
    const console::Element& e = t.elements[i];
    std::uint64_t cost = 0;
    switch (e.kind) {
      case console::Element::Kind::Group:
        cost = saturating_mul(saturating_add(walk_bound(t, i + 1, e.end, longest_text), 1),
                              static_cast<std::uint64_t>(e.repeat));
        i = e.end;
        total = saturating_add(total, cost);
        continue;
      case console::Element::Kind::Literal: cost = e.text.size(); break;
      case console::Element::Kind::Blanks: cost = static_cast<std::uint64_t>(e.width); break;
      case console::Element::Kind::Slash: cost = 3; break;
      default:
        cost = saturating_mul(static_cast<std::uint64_t>(e.width) + longest_text,
                              static_cast<std::uint64_t>(e.repeat));
        break;
    }
    total = saturating_add(total, cost);
    ++i;
  }
  return total;
}

struct Items {
  std::vector<console::OutputItem> values;
  std::vector<std::string> texts;
  std::size_t longest_text = 0;
};

bool take_items(std::span<const std::uint8_t>& data, Items& items, bool& terminal) {
  if (data.empty()) return false;
  std::size_t count = data[0] & 15u;
  terminal = (data[0] & 16u) != 0;
  data = data.subspan(1);
  std::size_t type_bytes = (count + 3) / 4;
  if (data.size() < type_bytes) return false;
  std::span<const std::uint8_t> types = data.first(type_bytes);
  data = data.subspan(type_bytes);
  items.texts.reserve(count);
  auto take = [&](void* target, std::size_t n) {
    if (data.size() < n) return false;
    std::memcpy(target, data.data(), n);
    data = data.subspan(n);
    return true;
  };
  for (std::size_t i = 0; i < count; ++i) {
    switch ((types[i / 4] >> (2 * (i % 4))) & 3u) {
      case 0: {
        float x;
        if (!take(&x, sizeof x)) return false;
        items.values.emplace_back(x);
        break;
      }
      case 1: {
        double x;
        if (!take(&x, sizeof x)) return false;
        items.values.emplace_back(x);
        break;
      }
      case 2: {
        std::int32_t x;
        if (!take(&x, sizeof x)) return false;
        items.values.emplace_back(x);
        break;
      }
      default: {
        if (data.empty()) return false;
        std::size_t length = data[0] & 15u;
        data = data.subspan(1);
        if (data.size() < length) return false;
        items.texts.emplace_back(reinterpret_cast<const char*>(data.data()), length);
        data = data.subspan(length);
        items.values.emplace_back(std::string_view(items.texts.back()));
        items.longest_text = std::max(items.longest_text, length);
        break;
      }
    }
  }
  return true;
}

template <std::size_t... I>
void write_items(int unit, std::string_view format, const std::vector<console::OutputItem>& items,
                 std::index_sequence<I...>) {
  console::write_formatted(unit, format, {items[I]...});
}

template <std::size_t... I>
void write_with(int unit, std::string_view format, const std::vector<console::OutputItem>& items,
                std::index_sequence<I...>) {
  // One call per item count: the statement takes its items as a fixed list.
  using Writer = void (*)(int, std::string_view, const std::vector<console::OutputItem>&);
  static constexpr Writer writers[] = {[](int u, std::string_view f, const std::vector<console::OutputItem>& v) {
    write_items(u, f, v, std::make_index_sequence<I>{});
  }...};
  writers[items.size()](unit, format, items);
}

void write_statement(int unit, std::string_view format, const std::vector<console::OutputItem>& items) {
  write_with(unit, format, items, std::make_index_sequence<kMaxItems + 1>{});
}

struct Run {
  std::string output;
  bool completed = false;
};

Run run_statement(std::string_view format, const std::vector<console::OutputItem>& items, int unit) {
  Run run;
  std::istringstream in;
  std::ostringstream out;
  int status = console::run_program(
      [&] {
        if (unit == 6) console::open_unit(6, "CON", console::OpenMode::Console);
        if (unit == 7) console::open_unit(7, file_name, console::OpenMode::NewFile);
        write_statement(unit, format, items);
        run.completed = true;
      },
      in, out);
  run.output = out.str();
  int expected = run.completed ? 0 : 1;  // a run that did not complete ended in a failure report
  if (status != expected) violated("wrong exit status for how the run ended", std::to_string(expected), std::to_string(status));
  return run;
}

std::string report(int code, bool terminal) {
  return std::string("\r\n? Error: Data format error in file ") + (terminal ? "USER" : "CON") +
         "\r\n  Error Code " + std::to_string(code) + ", Status  000E\r\n";
}

void remove_work_folder() {
  if (work_folder.empty()) return;
  std::remove(file_name.c_str());
  rmdir(work_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = "/tmp/rfkit-fuzz-XXXXXX";
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) pattern = std::string(tmp) + "/rfkit-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("fuzz_console_output: no work folder");
    std::exit(1);
  }
  work_folder = pattern;
  file_name = work_folder + "/records.txt";
  std::atexit(remove_work_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  Items items;
  bool terminal = false;
  if (!take_items(bytes, items, terminal)) return 0;
  std::string_view format(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  console::ParsedTemplate parsed = console::parse_template(format);
  if (parsed.ok()) {
    std::uint64_t bound = saturating_mul(walk_bound(parsed.value, 0, parsed.value.elements.size(), items.longest_text),
                                         items.values.size() + 1);
    if (bound > kMaxOutput) return 0;
  }

  int unit = terminal ? 0 : 6;
  Run shown = run_statement(format, items.values, unit);
  if (!parsed.ok()) {
    if (shown.completed) violated("a broken template was written", parsed.error, shown.output);
    if (shown.output != report(1240, terminal))
      violated("a broken template did not give the broken-template report", report(1240, terminal), shown.output);
    return 0;
  }

  // The same statement on a file unit: its records, each ended by CR LF.
  Run filed = run_statement(format, items.values, 7);
  if (filed.completed != shown.completed) violated("console and file runs ended differently", "", shown.output);
  std::ifstream file(file_name, std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  bool splittable = format.find_first_of("\r\n") == std::string_view::npos;
  for (const std::string& text : items.texts) splittable = splittable && text.find_first_of("\r\n") == std::string::npos;
  if (splittable) {
    if (shown.completed && contents.empty()) violated("a statement wrote no record", "", contents);
    for (std::size_t at = 0; at < contents.size();) {
      std::size_t end = contents.find("\r\n", at);
      if (end == std::string::npos) violated("a file record without its CR LF", "", contents);
      if (end == at) violated("an empty file record is not one blank", "", contents);
      at = end + 2;
    }
  }
  if (shown.output.size() < 2 || shown.output.compare(shown.output.size() - 2, 2, "\r\n") != 0)
    violated("the console run did not end its last line", "", shown.output);
  // A statement that did not complete failed with a report of its own kind.
  if (!shown.completed && shown.output.find(report(1240, terminal)) == std::string::npos &&
      shown.output.find(report(1241, terminal)) == std::string::npos)
    violated("a failed statement wrote no data-format report", "", shown.output);
  return 0;
}
