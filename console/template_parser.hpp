// Format templates parsed into a flat list of elements. A template runs from
// its "(" to the matching ")"; blanks outside apostrophes are ignored and
// letters are case-insensitive. A group element is followed by its own
// elements and records where they end, so a walk needs no tree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct Element {
  enum class Kind {
    Literal,  ///< `text` appended as it stands
    Blanks,   ///< nX: `width` blanks
    Real,     ///< Fw.d
    Integer,  ///< Iw
    Chars,    ///< A (`width` 0) or Aw
    Slash,    ///< ends the record
    Group,    ///< `repeat` passes over elements [index + 1, `end`)
  };
  Kind kind = Kind::Literal;
  int repeat = 1;  ///< passes of a group, or copies of a data descriptor
  int width = 0;
  int decimals = 0;
  std::size_t end = 0;  ///< Group only: one past its last element
  std::string text;     ///< Literal only

  bool is_data() const { return kind == Kind::Real || kind == Kind::Integer || kind == Kind::Chars; }
};

struct Template {
  std::vector<Element> elements;  ///< the outer parentheses are not an element
  /// Where the walk resumes when items remain at the final ")": the last
  /// top-level group, or the start when there is none.
  std::size_t reversion = 0;
  /// Whether a data descriptor follows the reversion point; without one,
  /// remaining items could never be taken.
  bool data_after_reversion = false;
};

/// A parse either gives a template or says why the text is no template.
struct ParsedTemplate {
  Template value;
  std::string error;  ///< empty when the template is sound
  bool ok() const { return error.empty(); }
};

ParsedTemplate parse_template(std::string_view text);

}  // namespace console
