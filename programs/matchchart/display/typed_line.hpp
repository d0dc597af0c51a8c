// A line typed at an input prompt and the items it holds. Items are taken in
// order, separated by commas, leading blanks skipped. A number item that is
// missing or does not start with a number reads as 0; a text item is
// everything up to the next comma, trailing blanks included.
#pragma once

#include <string>
#include <string_view>

namespace matchchart::display {

class TypedLine {
 public:
  explicit TypedLine(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  /// Item `index` (0 first) read as a 32-bit number; a number beyond the
  /// 32-bit range raises the overflow fault, one too small to hold reads 0.
  float number(int index = 0) const;
  /// Item `index` as text; "" when the line has fewer items.
  std::string text_item(int index = 0) const;

 private:
  std::string_view item(int index) const;

  std::string text_;
};

/// The number at the start of `text` (after leading blanks) as a 32-bit
/// float, 0 when it does not start with one. Raises the overflow fault for a
/// number beyond the float range.
float leading_number(std::string_view text);

}  // namespace matchchart::display
