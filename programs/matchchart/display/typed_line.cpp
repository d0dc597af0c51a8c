// Item parsing of typed lines. A number is an optional sign, digits with an
// optional point, and an optional exponent (E or D, sign, digits); the
// longest such start of the item is converted, correctly rounded, without
// regard to the locale.
#include "programs/matchchart/display/typed_line.hpp"

#include <cmath>
#include <string>

#include "number_text/number_text.hpp"
#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Length of the number syntax at the start of `text`, 0 when there is none.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

float leading_number(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  std::size_t length = number_length(text);
  if (length == 0) return 0;
  // The parser takes no plus sign and only E for the exponent.
  std::string token(text.substr(text[0] == '+' ? 1 : 0, length - (text[0] == '+' ? 1 : 0)));
  for (char& c : token)
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
  float value = 0;
  auto [end, error] = number_text::parse(token.data(), token.data() + token.size(), value);
  if (error == std::errc::result_out_of_range) {
    double wide = 0;
    auto [wide_end, wide_error] = number_text::parse(token.data(), token.data() + token.size(), wide);
    (void)wide_end;
    bool tiny = wide_error == std::errc{} ? std::fabs(wide) < 1 : token.find("E-") != std::string::npos;
    if (!tiny) raise_fault(FaultNumber::Overflow);
    return wide_error == std::errc{} ? static_cast<float>(wide) : 0.0f;
  }
  (void)end;
  return value;
}

std::string_view TypedLine::item(int index) const {
  std::string_view rest = text_;
  for (int i = 0; i < index; ++i) {
    std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return {};
    rest.remove_prefix(comma + 1);
  }
  std::size_t comma = rest.find(',');
  if (comma != std::string_view::npos) rest = rest.substr(0, comma);
  std::size_t start = rest.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : rest.substr(start);
}

float TypedLine::number(int index) const { return leading_number(item(index)); }

std::string TypedLine::text_item(int index) const { return std::string(item(index)); }

}  // namespace matchchart::display
