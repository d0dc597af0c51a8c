// Fuzzes the console layer's input statements: read_free into reals and
// integers and read_formatted with A/Aw templates, on arbitrary typed bytes.
// The first bytes of an input are a script of statements; the rest is what
// is typed. Each script runs twice: once as written, once with a recovery on
// every statement; both runs must agree up to where the first one failed.
//
// Script layout:
//   byte 0            bit 0-1: statements - 1; bit 2: unit 5 (else the
//                     terminal channel); bit 3: a prompt before each read
//   per statement     bit 7: recovery; bit 6: formatted (else free form);
//                     bit 0-2: items - 1 (formatted: bit 0-1)
//     free form       one byte: bit i set makes item i an integer
//     formatted       per item one byte: bit 0-1 item length - 1, bit 2-4
//                     the descriptor (A, Aw, nX before, slash before or
//                     after, a repeat count of 2), bit 5-7 w
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"

namespace {

constexpr std::size_t kMaxItems = 8;
constexpr std::size_t kMaxChars = 4;

[[noreturn]] void violated(const char* what, const std::string& output) {
  std::fprintf(stderr, "invariant violated: %s\noutput (%zu bytes):\n", what, output.size());
  for (char c : output) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) std::fputc(u, stderr);
    else std::fprintf(stderr, "\\x%02X", u);
  }
  std::fputc('\n', stderr);
  std::abort();
}

struct Statement {
  bool recovery = false;
  bool formatted = false;
  std::size_t items = 1;
  std::uint8_t integer_mask = 0;              // free form
  std::array<std::size_t, kMaxItems> lengths{};  // formatted
  std::string format;                         // formatted
};

struct Script {
  bool console_unit = false;
  bool prompt = false;
  std::vector<Statement> statements;
};

/// Reads the script from the front of `data`; nullopt when it is cut short.
std::optional<Script> take_script(std::span<const std::uint8_t>& data) {
  auto next = [&]() -> std::optional<std::uint8_t> {
    if (data.empty()) return std::nullopt;
    std::uint8_t b = data.front();
    data = data.subspan(1);
    return b;
  };
  auto head = next();
  if (!head) return std::nullopt;
  Script script;
  script.console_unit = (*head & 4) != 0;
  script.prompt = (*head & 8) != 0;
  std::size_t count = (*head & 3u) + 1;
  for (std::size_t s = 0; s < count; ++s) {
    auto b = next();
    if (!b) return std::nullopt;
    Statement st;
    st.recovery = (*b & 0x80) != 0;
    st.formatted = (*b & 0x40) != 0;
    if (!st.formatted) {
      st.items = (*b & 7u) + 1;
      auto mask = next();
      if (!mask) return std::nullopt;
      st.integer_mask = *mask;
    } else {
      st.items = (*b & 3u) + 1;
      st.format = "(";
      for (std::size_t i = 0; i < st.items; ++i) {
        auto d = next();
        if (!d) return std::nullopt;
        st.lengths[i] = (*d & 3u) + 1;
        int w = ((*d >> 5) & 7) + 1;
        if (i > 0) st.format += ',';
        switch ((*d >> 2) & 7) {
          case 0: case 1: st.format += "A"; break;
          case 2: case 3: st.format += "A" + std::to_string(w); break;
          case 4: st.format += std::to_string(w) + "X,a"; break;
          case 5: st.format += "/A" + std::to_string(w); break;
          case 6: st.format += "2A" + std::to_string(w); break;  // takes two items
          default: st.format += "A" + std::to_string(w) + "/"; break;
        }
      }
      st.format += ")";
    }
    script.statements.push_back(std::move(st));
  }
  return script;
}

/// The values of one run: every item of every statement, after the run.
struct Values {
  std::array<std::array<float, kMaxItems>, 4> reals{};
  std::array<std::array<std::int32_t, kMaxItems>, 4> integers{};
  std::array<std::array<std::array<char, kMaxChars>, kMaxItems>, 4> chars{};
  bool operator==(const Values&) const = default;
};

template <std::size_t... I>
console::Status free_items(int unit, const std::vector<console::InputItem>& items, bool recovery,
                           std::index_sequence<I...>) {
  if (recovery) return console::read_free(unit, {items[I]...}, console::recovery);
  console::read_free(unit, {items[I]...});
  return 0;
}

template <std::size_t... I>
console::Status char_items(int unit, std::string_view format, const std::vector<console::CharItem>& items,
                           bool recovery, std::index_sequence<I...>) {
  if (recovery) return console::read_formatted(unit, format, {items[I]...}, console::recovery);
  console::read_formatted(unit, format, {items[I]...});
  return 0;
}

/// Runs statement `s` of the script with its items in `values`.
console::Status run_statement(int unit, const Statement& st, std::size_t s, Values& values, bool recovery) {
  if (!st.formatted) {
    std::vector<console::InputItem> items;
    for (std::size_t i = 0; i < st.items; ++i) {
      if (st.integer_mask & (1u << i)) items.emplace_back(values.integers[s][i]);
      else items.emplace_back(values.reals[s][i]);
    }
    switch (st.items) {
      case 1: return free_items(unit, items, recovery, std::make_index_sequence<1>{});
      case 2: return free_items(unit, items, recovery, std::make_index_sequence<2>{});
      case 3: return free_items(unit, items, recovery, std::make_index_sequence<3>{});
      case 4: return free_items(unit, items, recovery, std::make_index_sequence<4>{});
      case 5: return free_items(unit, items, recovery, std::make_index_sequence<5>{});
      case 6: return free_items(unit, items, recovery, std::make_index_sequence<6>{});
      case 7: return free_items(unit, items, recovery, std::make_index_sequence<7>{});
      default: return free_items(unit, items, recovery, std::make_index_sequence<8>{});
    }
  }
  std::vector<console::CharItem> items;
  for (std::size_t i = 0; i < st.items; ++i) items.emplace_back(values.chars[s][i].data(), st.lengths[i]);
  switch (st.items) {
    case 1: return char_items(unit, st.format, items, recovery, std::make_index_sequence<1>{});
    case 2: return char_items(unit, st.format, items, recovery, std::make_index_sequence<2>{});
    case 3: return char_items(unit, st.format, items, recovery, std::make_index_sequence<3>{});
    default: return char_items(unit, st.format, items, recovery, std::make_index_sequence<4>{});
  }
}

struct Run {
  std::string output;
  bool completed = false;
  std::size_t reached = 0;  ///< the statement being run when the run ended
  std::array<console::Status, 4> status{};
  Values values;
  /// Values after each statement (the all-recovery run only).
  std::array<Values, 4> after{};
};

Run run_script(const Script& script, std::string_view typed, bool all_recovery) {
  Run run;
  for (auto& statement : run.values.chars)
    for (auto& item : statement) item.fill('\x01');  // never typed: a byte left unchanged shows
  int in_unit = script.console_unit ? 5 : 0;
  int out_unit = script.console_unit ? 6 : 0;
  std::istringstream in{std::string(typed)};
  std::ostringstream out;
  int exit_status = console::run_program(
      [&] {
        if (script.console_unit) {
          console::open_unit(5, "CON", console::OpenMode::Console);
          console::open_unit(6, "con", console::OpenMode::Console);
        }
        for (std::size_t s = 0; s < script.statements.size(); ++s) {
          run.reached = s;
          const Statement& st = script.statements[s];
          if (script.prompt) console::write_formatted(out_unit, "('  Enter = _')");
          run.status[s] = run_statement(in_unit, st, s, run.values, all_recovery || st.recovery);
          run.after[s] = run.values;
        }
        run.completed = true;
      },
      in, out);
  run.output = out.str();
  // No dialogue here stops: a run that did not complete ended in a failure report.
  if (exit_status != (run.completed ? 0 : 1)) violated("wrong exit status for how the run ended", run.output);
  return run;
}

struct Report {
  int code = 0;
  int status = 0;
};

/// The failure report at the end of `output`, checked field by field: it
/// must be followed by nothing but the end of a pending line.
Report parse_report(const std::string& output, bool console_unit) {
  std::size_t start = output.rfind("\r\n? Error: ");
  if (start == std::string::npos) violated("a failed run wrote no failure report", output);
  std::string_view rest = std::string_view(output).substr(start + 11);
  std::size_t line_end = rest.find("\r\n");
  if (line_end == std::string_view::npos) violated("report message line not ended", output);
  std::string_view message = rest.substr(0, line_end);
  rest.remove_prefix(line_end + 2);
  std::string_view file = console_unit ? " error in file CON" : " error in file USER";
  if (message.size() < file.size() || message.substr(message.size() - file.size()) != file)
    violated("report names the wrong file", output);
  std::string_view kind = message.substr(0, message.size() - file.size());
  if (rest.substr(0, 12) != "  Error Code" || rest.size() < 17) violated("no Error Code line", output);
  Report report;
  report.code = std::atoi(std::string(rest.substr(12, 5)).c_str());
  rest.remove_prefix(17);
  if (rest.substr(0, 9) != ", Status " || rest.size() < 16) violated("no status in an input report", output);
  report.status = static_cast<int>(std::strtol(std::string(rest.substr(10, 4)).c_str(), nullptr, 16));
  if (rest[9] != ' ') violated("status not after one blank", output);
  rest.remove_prefix(14);
  if (rest.substr(0, 2) != "\r\n") violated("report status line not ended", output);
  rest.remove_prefix(2);
  if (!rest.empty() && rest != "\r\n") violated("output after the failure report", output);

  const char* expected_kind = nullptr;
  switch (report.code) {
    case 1236: case 1274: expected_kind = "Data format"; break;
    case 1281: case 1282: case 1283: expected_kind = "List directed"; break;
    case 1298: expected_kind = "Operation"; break;
    default: violated("an input statement failed with an unexpected code", output);
  }
  if (kind != expected_kind) violated("report kind text does not fit its code", output);
  int expected_status = report.code == 1298 ? 3 : report.code <= 1274 ? 14 : 17;
  if (report.status != expected_status) violated("report status does not fit its code", output);
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::optional<Script> script = take_script(bytes);
  if (!script) return 0;
  std::string_view typed(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  Run scripted = run_script(*script, typed, false);
  Run recovered = run_script(*script, typed, true);
  if (!recovered.completed) violated("a run with recovery everywhere did not complete", recovered.output);

  std::size_t last = scripted.completed ? script->statements.size() : scripted.reached + 1;
  for (std::size_t s = 0; s < last; ++s) {
    console::Status expected = scripted.status[s];
    if (!scripted.completed && s == scripted.reached)
      expected = parse_report(scripted.output, script->console_unit).status;
    if (recovered.status[s] != expected) violated("recovery and report disagree on a statement", scripted.output);
  }
  for (std::size_t s = 0; s < script->statements.size(); ++s) {
    console::Status status = recovered.status[s];
    if (status != 0 && status != 3 && status != 14 && status != 17)
      violated("an input statement returned an unexpected status", recovered.output);
  }
  if (scripted.completed) {
    if (scripted.output.find("? Error: ") != std::string::npos)
      violated("a completed run wrote a failure report", scripted.output);
    if (scripted.values != recovered.values) violated("the two runs stored different values", scripted.output);
  } else if (scripted.values != recovered.after[scripted.reached]) {
    violated("the failing statement stored other values than its recovered twin", scripted.output);
  }
  if (!scripted.output.empty() && scripted.output.substr(scripted.output.size() - 2) != "\r\n")
    violated("the run did not end its last line", scripted.output);

  for (const auto& statement : recovered.values.reals)
    for (float x : statement)
      if (!std::isfinite(x)) violated("a real item holds a value beyond the 32-bit range", recovered.output);
  // A character item holds what was typed or blanks, never a byte from nowhere.
  for (std::size_t s = 0; s < script->statements.size(); ++s) {
    const Statement& st = script->statements[s];
    if (!st.formatted || recovered.status[s] != 0) continue;
    for (std::size_t i = 0; i < st.items; ++i)
      for (std::size_t k = 0; k < st.lengths[i]; ++k) {
        char c = recovered.values.chars[s][i][k];
        if (c != ' ' && typed.find(c) == std::string_view::npos)
          violated("a character item holds a byte that was never typed", recovered.output);
      }
  }
  return 0;
}
