// Number texts built on the exact decimal expansion of a float: every float
// is a finite binary fraction, so printing it through a double with enough
// fractional digits gives all its digits, and rounding is done on those
// digits here, half away from zero. The digits come from number_text, which
// never looks at the locale, so a user's LC_NUMERIC cannot change a digit or
// the decimal point.
#include "programs/matchchart/display/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "number_text/number_text.hpp"

namespace matchchart::display {
namespace {

/// A non-negative decimal: the first `point` digits stand before the point.
struct Decimal {
  std::string digits;
  int point = 0;
};

Decimal exact_magnitude(float value) {
  // 2^-149, the smallest float, has 149 fractional digits; the largest has
  // 39 whole digits.
  Decimal d;
  std::string text = number_text::fixed(std::fabs(static_cast<double>(value)), 150);
  std::size_t dot = text.find('.');
  d.digits = text.substr(0, dot) + text.substr(dot + 1);
  d.point = static_cast<int>(dot);
  return d;
}

/// Keeps the first `keep` digits (keep >= 1), rounding half up on the rest.
void round_to(Decimal& d, int keep) {
  auto size = static_cast<int>(d.digits.size());
  if (keep >= size) {
    d.digits.append(static_cast<std::size_t>(keep - size), '0');
    return;
  }
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (!up) return;
  for (int i = keep - 1; i >= 0; --i) {
    char& digit = d.digits[static_cast<std::size_t>(i)];
    if (digit != '9') {
      ++digit;
      return;
    }
    digit = '0';
  }
  d.digits.insert(d.digits.begin(), '1');
  ++d.point;
}

void strip_leading_zeros(Decimal& d) {
  std::size_t zeros = d.digits.find_first_not_of('0');
  if (zeros == std::string::npos) zeros = d.digits.size();
  d.digits.erase(0, zeros);
  d.point -= static_cast<int>(zeros);
}

void strip_trailing_zeros(std::string& digits) {
  std::size_t last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 0 : last + 1);
}

constexpr int kSignificantDigits = 7;

struct Field {
  std::size_t start = 0;
  std::size_t length = 0;
  int places = 0;    ///< digit places before the point
  bool has_point = false;
  int decimals = 0;  ///< digit places after the point
};

/// The first field of a picture at or after `from`, if any.
bool find_field(std::string_view picture, std::size_t from, Field& field) {
  for (std::size_t i = from; i < picture.size(); ++i) {
    bool starts = picture[i] == '#' ||
                  (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#');
    if (!starts) continue;
    field = Field{};
    field.start = i;
    std::size_t j = i;
    for (; j < picture.size(); ++j) {
      if (picture[j] == '#') {
        if (field.has_point) ++field.decimals;
        else ++field.places;
      } else if (picture[j] == '.' && !field.has_point) {
        field.has_point = true;
      } else {
        break;
      }
    }
    field.length = j - i;
    return true;
  }
  return false;
}

std::string field_text(const Field& field, float value) {
  // An infinity or a NaN has no digits to lay out: it fits no field.
  if (!std::isfinite(value)) return std::isnan(value) ? "%NAN" : value < 0 ? "%-INF" : "%INF";
  Decimal d = exact_magnitude(value);
  round_to(d, d.point + field.decimals);
  std::string whole = d.digits.substr(0, static_cast<std::size_t>(d.point));
  std::string fraction = d.digits.substr(static_cast<std::size_t>(d.point));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  std::string sign = (value < 0 && !zero) ? "-" : "";
  std::string tail = field.has_point ? "." + fraction : "";
  auto width = field.length;

  std::string text = sign + (whole.empty() ? "0" : whole) + tail;
  if (text.size() > width && whole.empty() && field.has_point) {
    // No place left for the 0 before the point: the value goes without it.
    std::string bare = sign + tail;
    if (bare.size() <= width) text = bare;
  }
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string format_number(float value) {
  if (value == 0) return " 0 ";
  std::string sign = value < 0 ? "-" : " ";
  Decimal d = exact_magnitude(value);
  strip_leading_zeros(d);
  round_to(d, kSignificantDigits);
  strip_trailing_zeros(d.digits);
  auto count = static_cast<int>(d.digits.size());
  int exponent = d.point;  // value = 0.digits x 10^exponent

  if (exponent > 0 && exponent <= kSignificantDigits) {
    if (count <= exponent)
      return sign + d.digits + std::string(static_cast<std::size_t>(exponent - count), '0') + " ";
    return sign + d.digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
           d.digits.substr(static_cast<std::size_t>(exponent)) + " ";
  }
  if (exponent <= 0 && count - exponent <= kSignificantDigits)
    return sign + "." + std::string(static_cast<std::size_t>(-exponent), '0') + d.digits + " ";

  int scientific = exponent - 1;
  std::string mantissa = d.digits.substr(0, 1);
  if (count > 1) mantissa += "." + d.digits.substr(1);
  const int magnitude = std::abs(scientific);
  std::string power = std::string("E") + (scientific < 0 ? '-' : '+') + (magnitude < 10 ? "0" : "") +
                      std::to_string(magnitude);
  return sign + mantissa + power + " ";
}

std::string format_using(std::string_view picture, float value) {
  Field field;
  if (!find_field(picture, 0, field)) return std::string(picture);
  std::string out(picture.substr(0, field.start));
  out += field_text(field, value);
  std::size_t rest = field.start + field.length;
  Field next;
  std::size_t end = find_field(picture, rest, next) ? next.start : picture.size();
  out += picture.substr(rest, end - rest);
  return out;
}

}  // namespace matchchart::display
