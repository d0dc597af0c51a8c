// Template parsing in two passes: the first cuts the text at the matching
// parenthesis, drops blanks outside apostrophes and upper-cases letters
// there; the second reads elements from that compact text.
#include "console/template_parser.hpp"

#include <cctype>

namespace console {

namespace {

// Widths and counts beyond this are taken as a broken template rather
// than as a request for a field of unbounded size.
constexpr int kLargestNumber = 32767;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Compacted {
  std::string text;  // from just after "(" to just before its ")"
  std::string error;
};

Compacted compact(std::string_view source) {
  Compacted result;
  std::size_t i = 0;
  while (i < source.size() && source[i] == ' ') ++i;
  if (i == source.size() || source[i] != '(') {
    result.error = "template does not begin with (";
    return result;
  }
  ++i;
  int depth = 1;
  bool quoted = false;
  for (; i < source.size(); ++i) {
    char c = source[i];
    if (quoted) {
      // A doubled apostrophe stays inside the literal; the parser undoubles it.
      if (c == '\'') quoted = false;
      result.text += c;
      continue;
    }
    if (c == ' ') continue;
    if (c == '\'') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return result;
    }
    result.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  result.error = quoted ? "literal not closed" : "template has no matching )";
  return result;
}

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  ParsedTemplate run() {
    ParsedTemplate parsed;
    parse_list(parsed.value.elements);
    parsed.error = error_;
    if (!parsed.ok()) return parsed;
    Template& t = parsed.value;
    // The last top-level group: walk the top level by skipping over groups.
    for (std::size_t i = 0; i < t.elements.size();) {
      if (t.elements[i].kind == Element::Kind::Group) {
        t.reversion = i;
        i = t.elements[i].end;
      } else {
        ++i;
      }
    }
    for (std::size_t i = t.reversion; i < t.elements.size(); ++i)
      t.data_after_reversion = t.data_after_reversion || t.elements[i].is_data();
    return parsed;
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool at_end() const { return pos_ >= text_.size(); }

  bool fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  /// An unsigned number, or -1 when none stands here.
  int number() {
    if (!is_digit(peek())) return -1;
    long value = 0;
    while (is_digit(peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > kLargestNumber) {
        fail("number too large");
        value = kLargestNumber;
      }
    }
    return static_cast<int>(value);
  }

  /// Parses elements up to the ")" that closes the group (consumed) or
  /// the end of the text; stops early on an error. The compacted text has
  /// balanced parentheses, so a ")" always closes a group.
  void parse_list(std::vector<Element>& out) {
    while (error_.empty() && !at_end()) {
      char c = peek();
      ++pos_;
      if (c == ')') return;
      if (c == ',') continue;
      --pos_;
      parse_element(out);
    }
  }

  void parse_element(std::vector<Element>& out) {
    int count = number();
    if (count == 0) {
      fail("zero repeat count or width");
      return;
    }
    char c = peek();
    ++pos_;
    Element element;
    switch (c) {
      case '/':
        if (count > 0) break;  // "n/" is not an element here
        element.kind = Element::Kind::Slash;
        out.push_back(std::move(element));
        return;
      case '\'':
        if (count > 0) break;
        element.kind = Element::Kind::Literal;
        literal(element.text);
        out.push_back(std::move(element));
        return;
      case 'X':
        element.kind = Element::Kind::Blanks;
        element.width = count > 0 ? count : 1;
        out.push_back(std::move(element));
        return;
      case '(': {
        element.kind = Element::Kind::Group;
        element.repeat = count > 0 ? count : 1;
        std::size_t index = out.size();
        out.push_back(std::move(element));
        parse_list(out);
        out[index].end = out.size();
        return;
      }
      case 'F':
        element.kind = Element::Kind::Real;
        element.repeat = count > 0 ? count : 1;
        element.width = number();
        if (element.width <= 0) {
          fail("F needs a width above zero");
          return;
        }
        if (peek() != '.') {
          fail("F needs .d");
          return;
        }
        ++pos_;
        element.decimals = number();
        if (element.decimals < 0) {
          fail("F needs .d");
          return;
        }
        out.push_back(std::move(element));
        return;
      case 'I':
        element.kind = Element::Kind::Integer;
        element.repeat = count > 0 ? count : 1;
        element.width = number();
        if (element.width <= 0) {
          fail("I needs a width above zero");
          return;
        }
        out.push_back(std::move(element));
        return;
      case 'A': {
        element.kind = Element::Kind::Chars;
        element.repeat = count > 0 ? count : 1;
        int w = number();
        if (w == 0) {
          fail("A needs a width above zero");
          return;
        }
        element.width = w > 0 ? w : 0;
        out.push_back(std::move(element));
        return;
      }
      default:
        break;
    }
    fail("not an element of a template");
  }

  /// The characters up to the closing apostrophe; "''" stands for one.
  void literal(std::string& text) {
    while (!at_end()) {
      char c = text_[pos_++];
      if (c != '\'') {
        text += c;
        continue;
      }
      if (peek() == '\'') {
        text += '\'';
        ++pos_;
        continue;
      }
      return;
    }
    fail("literal not closed");
  }

  const std::string& text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

ParsedTemplate parse_template(std::string_view text) {
  Compacted compacted = compact(text);
  if (!compacted.error.empty()) {
    ParsedTemplate parsed;
    parsed.error = compacted.error;
    return parsed;
  }
  return Parser(compacted.text).run();
}

}  // namespace console
