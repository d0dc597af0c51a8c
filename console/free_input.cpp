// Free-form input, value by value. The state of one statement is the value
// text just collected, the character that ended it and the repeat counter;
// nothing of it outlives the statement.
#include "console/free_input.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace console {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

InputFault fault(IoKind kind, int code) { return InputFault{kind, code}; }

class FreeReader {
 public:
  explicit FreeReader(LineSource& source) : source_(source) {}

  std::optional<InputFault> run(std::span<const InputItem> items) {
    if (!source_.next_line(line_)) return fault(IoKind::Operation, error_code::kEndOfInput);
    for (const InputItem& item : items) {
      if (repeat_ > 0) {
        --repeat_;
      } else {
        // After a slash every remaining item keeps its value.
        if (ended_by_ == '/') break;
        if (auto bad = collect()) return bad;
      }
      if (text_.empty()) continue;
      if (auto bad = store(item)) return bad;
    }
    return std::nullopt;
  }

 private:
  /// Collects the next value text into text_; sets ended_by_ and repeat_.
  std::optional<InputFault> collect() {
    text_.clear();
    bool started = false;     // value characters or a repeat count seen
    bool had_repeat = false;
    for (;;) {
      if (pos_ >= line_.size()) {
        // The line end counts as a blank.
        if (started) {
          ended_by_ = ' ';
          return std::nullopt;
        }
        if (!source_.next_line(line_)) return fault(IoKind::Operation, error_code::kEndOfInput);
        pos_ = 0;
        continue;
      }
      char c = line_[pos_];
      if (is_blank(c)) {
        ++pos_;
        if (!started) continue;
        ended_by_ = ' ';
        return std::nullopt;
      }
      if (c == ',') {
        ++pos_;
        // A blank that ended a value and this comma are one separator.
        if (!started && ended_by_ == ' ') {
          ended_by_ = ',';
          continue;
        }
        ended_by_ = ',';
        return std::nullopt;
      }
      if (c == '/') {
        ++pos_;
        ended_by_ = '/';
        return std::nullopt;
      }
      if (c == '*' && !text_.empty()) {
        ++pos_;
        if (had_repeat) return fault(IoKind::ListDirected, error_code::kSecondRepeat);
        if (auto bad = take_repeat_count()) return bad;
        text_.clear();
        had_repeat = true;
        started = true;
        continue;
      }
      if ((c == '\'' || c == '(') && text_.empty()) return quoted_or_pair(c == '\'' ? '\'' : ')');
      text_ += c;
      started = true;
      ++pos_;
    }
  }

  /// The value text so far is a repeat count r: r - 1 more items follow.
  std::optional<InputFault> take_repeat_count() {
    std::int64_t r = 0;
    for (char c : text_) {
      if (!is_digit(c)) return fault(IoKind::ListDirected, error_code::kNotANumber);
      // Counts beyond any statement's item count all act alike.
      if (r < std::numeric_limits<std::int32_t>::max()) r = r * 10 + (c - '0');
    }
    repeat_ = r - 1;
    return std::nullopt;
  }

  /// A quoted text or a parenthesised pair never reads as a number; an
  /// asterisk inside it is reported as such.
  std::optional<InputFault> quoted_or_pair(char closing) {
    for (std::size_t i = pos_ + 1; i < line_.size() && line_[i] != closing; ++i)
      if (line_[i] == '*') return fault(IoKind::ListDirected, error_code::kAsteriskInText);
    return fault(IoKind::ListDirected, error_code::kNotANumber);
  }

  std::optional<InputFault> store(const InputItem& item) {
    if (auto* real = std::get_if<float*>(&item.target())) return convert_real(text_, **real);
    return convert_integer(text_, *std::get<std::int32_t*>(item.target()));
  }

  LineSource& source_;
  std::string line_;
  std::size_t pos_ = 0;
  std::string text_;
  char ended_by_ = ',';
  std::int64_t repeat_ = 0;
};

}  // namespace

std::optional<InputFault> read_free_values(LineSource& source, std::span<const InputItem> items) {
  return FreeReader(source).run(items);
}

std::optional<InputFault> convert_real(std::string_view text, float& value) {
  const InputFault not_a_number = fault(IoKind::DataFormat, error_code::kRealValue);
  std::size_t i = 0;
  auto upper = [&](std::size_t k) {
    char c = text[k];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Mantissa: digits with at most one point. The digits are kept without
  // the point, and the exponent is corrected for the digits after it.
  std::string digits;
  std::int64_t exponent = 0;
  bool point = false;
  bool any_digit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (is_digit(c)) {
      any_digit = true;
      if (digits.empty() && c == '0') {
        if (point) --exponent;
        continue;
      }
      digits += c;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return not_a_number;

  if (i < text.size()) {
    // An exponent letter, or a "-" standing for "E-".
    char c = upper(i);
    bool exponent_negative = false;
    if (c == 'E' || c == 'D') {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    } else if (c == '-') {
      ++i;
      exponent_negative = true;
    } else {
      return not_a_number;
    }
    if (i == text.size()) return not_a_number;
    std::int64_t written = 0;
    for (; i < text.size(); ++i) {
      if (!is_digit(text[i])) return not_a_number;
      // Beyond this every exponent gives an overflow or zero alike.
      if (written < 1'000'000'000) written = written * 10 + (text[i] - '0');
    }
    exponent += exponent_negative ? -written : written;
  }

  if (digits.empty()) {
    value = negative ? -0.0f : 0.0f;
    return std::nullopt;
  }
  // The digits as a whole number times a power of ten, with no decimal
  // point, so that the conversion cannot depend on the locale.
  std::string normal;
  normal.reserve(digits.size() + 16);
  if (negative) normal += '-';
  normal += digits;
  normal += 'e';
  normal += std::to_string(exponent);
  float converted = std::strtof(normal.c_str(), nullptr);
  if (std::isinf(converted)) return not_a_number;  // beyond the 32-bit range
  value = converted;
  return std::nullopt;
}

std::optional<InputFault> convert_integer(std::string_view text, std::int32_t& value) {
  const InputFault not_whole = fault(IoKind::DataFormat, error_code::kIntegerValue);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return not_whole;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return not_whole;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > std::int64_t{1} << 31) return not_whole;
  }
  std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value > std::numeric_limits<std::int32_t>::max()) return not_whole;
  value = static_cast<std::int32_t>(signed_value);
  return std::nullopt;
}

}  // namespace console
