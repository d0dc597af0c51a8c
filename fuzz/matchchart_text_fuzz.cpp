// Fuzzes matchchart's number input and picture output: the items of a typed
// line (read through input_line as the keyboard gives it, and as raw bytes)
// and print_using with arbitrary pictures and values. Numbers are checked
// against the C library's correctly rounded strtof; pictures made of one
// field are checked by reading the field's text back.
//
// Input layout:
//   byte 0      bit 0-3: items to read - 1; bit 4: the picture is one field
//               built from byte 5, else byte 5 bytes of picture text follow
//   byte 1-4    the value for the picture (any 32 bits: NaN and infinities too)
//   byte 5      one field: bit 0-3 places before the point, bit 4-6
//               decimals, bit 7 a point; else the picture's length
//   the rest    the typed line
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "programs/matchchart/display/fault.hpp"
#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/number_format.hpp"
#include "programs/matchchart/display/screen.hpp"
#include "programs/matchchart/display/typed_line.hpp"

namespace {

using matchchart::display::Fault;
using matchchart::display::FaultNumber;
using matchchart::display::TypedLine;

[[noreturn]] void violated(const char* what, std::string_view detail) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  for (char c : detail) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) std::fputc(u, stderr);
    else std::fprintf(stderr, "\\x%02X", u);
  }
  std::fputc('\n', stderr);
  std::abort();
}

/// A front end that types one given line, as the keyboard would deliver it.
class TypedFrontEnd final : public matchchart::display::FrontEnd {
 public:
  using FrontEnd::FrontEnd;
  void set_line(std::string line) { line_ = std::move(line); }
  std::optional<int> poll_key() override { return '\r'; }
  int next_key() override { return '\r'; }
  void pause(int) override {}
  void finish() override {}

 protected:
  std::string read_line() override {
    for (char c : line_) screen().put_char(c);
    return line_;
  }

 private:
  std::string line_;
};

/// A number item read, or the fault it raised.
struct Reading {
  float value = 0;
  std::optional<FaultNumber> fault;
};

template <typename Read>
Reading reading(Read read) {
  Reading r;
  try {
    r.value = read();
  } catch (const Fault& fault) {
    r.fault = fault.number();
  }
  return r;
}

/// Item `index` of `line`, checked on its own and against strtof.
void check_item(const TypedLine& line, int index) {
  std::string item = line.text_item(index);
  if (item.find(',') != std::string::npos) violated("an item holds a comma", item);
  if (!item.empty() && item[0] == ' ') violated("an item keeps a leading blank", item);
  if (line.text().find(item) == std::string::npos) violated("an item is no part of its line", item);

  Reading number = reading([&] { return line.number(index); });
  Reading alone = reading([&] { return matchchart::display::leading_number(item); });
  if (number.fault != alone.fault || (!number.fault && std::memcmp(&number.value, &alone.value, sizeof(float)) != 0))
    violated("an item reads differently within its line and alone", item);
  if (number.fault && *number.fault != FaultNumber::Overflow) violated("a number raised a fault other than overflow", item);
  if (!number.fault && !std::isfinite(number.value)) violated("a number read as no finite value", item);

  // strtof takes hexadecimal numbers, infinities and NaNs, and skips any
  // white space, none of which is a number here; leave those out.
  if (item.empty() || std::isspace(static_cast<unsigned char>(item[0])) ||
      item.find_first_of("xXiInN") != std::string::npos)
    return;
  std::string c_form = item;
  for (char& c : c_form)
    if (c == 'D' || c == 'd') c = 'E';
  errno = 0;
  char* end = nullptr;
  float expected = std::strtof(c_form.c_str(), &end);
  bool range = errno == ERANGE;
  if (end == c_form.c_str()) expected = 0, range = false;
  if (range && std::isinf(expected)) {
    if (number.fault != FaultNumber::Overflow) violated("a number beyond the float range did not overflow", item);
  } else if (range) {
    if (number.fault || std::fabs(number.value) >= FLT_MIN) violated("a number too small to hold read as large", item);
  } else if (number.fault || number.value != expected) {
    violated("a number reads otherwise than strtof reads it", item);
  }
}

/// A picture that is one field: its text must read back as the value,
/// rounded to the field's decimals.
void check_field(int places, int decimals, bool point, float value) {
  if (!point) decimals = 0;
  if (places == 0 && decimals == 0) places = 1;  // a field has at least one "#"
  std::string picture(static_cast<std::size_t>(places), '#');
  if (point) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
  std::string text = matchchart::display::format_using(picture, value);
  std::string_view number = text;
  if (!text.empty() && text[0] == '%') {
    number.remove_prefix(1);
  } else {
    if (text.size() != picture.size()) violated("a field that fits is not as wide as its picture", picture + " -> " + text);
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));
  }
  std::size_t dot = number.find('.');
  if (point != (dot != std::string_view::npos)) violated("the point of a field is not where the picture has it", text);
  if (point && number.size() - dot - 1 != static_cast<std::size_t>(decimals))
    violated("a field shows other decimals than its picture", picture + " -> " + text);
  if (number.find_first_not_of("-.0123456789") != std::string_view::npos || number.find_first_of("0123456789") == std::string_view::npos)
    violated("a field holds more than a number", text);
  double shown = std::strtod(std::string(number).c_str(), nullptr);
  double error = std::fabs(shown - static_cast<double>(value));
  double allowed = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-15;
  if (error > allowed) violated("a field shows a number other than its value", picture + " -> " + text);
}

matchchart::display::Screen& screen() {
  static matchchart::display::Screen s;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  int items = (data[0] & 15) + 1;
  bool one_field = (data[0] & 16) != 0;
  float value;
  std::memcpy(&value, data + 1, sizeof value);
  std::span<const std::uint8_t> rest(data + 6, size - 6);

  std::string_view picture;
  if (!one_field) {
    std::size_t length = std::min<std::size_t>(data[5], rest.size());
    picture = std::string_view(reinterpret_cast<const char*>(rest.data()), length);
    rest = rest.subspan(length);
  }
  std::string_view typed(reinterpret_cast<const char*>(rest.data()), rest.size());

  // The raw bytes as a line (control bytes and all, but no longer than the
  // 255 characters input_line ever gives), and the line the keyboard would
  // have typed.
  TypedLine raw{std::string(typed.substr(0, matchchart::display::FrontEnd::kMaxLine))};
  for (int i = 0; i < items; ++i) check_item(raw, i);

  std::string keyboard;
  for (char c : typed)
    if (c >= 32 && c <= 126 && keyboard.size() < matchchart::display::FrontEnd::kMaxLine) keyboard += c;
  screen().clear_screen();
  TypedFrontEnd front_end(screen());
  front_end.set_line(keyboard);
  TypedLine line = front_end.input_line("VALUE", true);
  if (line.text() != keyboard) violated("input_line gave another line than was typed", line.text());
  if (screen().column() != 1) violated("input_line did not end with a new line", line.text());
  for (int i = 0; i < items; ++i) check_item(line, i);

  if (one_field) {
    if (std::isfinite(value)) check_field(data[5] & 15, (data[5] >> 4) & 7, (data[5] & 128) != 0, value);
  } else {
    std::string text = matchchart::display::format_using(picture, value);
    if (picture.find('#') == std::string_view::npos && text != picture)
      violated("a picture without a field was not copied", text);
    screen().print_using(picture, value);
  }
  return 0;
}
