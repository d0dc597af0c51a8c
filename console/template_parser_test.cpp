#include "console/template_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// A readable form of a parse: 'text' for literals, 2X, F8.1, I3, A, A2, /
// and n(...) for groups.
std::string describe(const Template& t, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end;) {
    const Element& e = t.elements[i];
    if (!out.empty()) out += ' ';
    std::string repeat = e.repeat > 1 ? std::to_string(e.repeat) : "";
    switch (e.kind) {
      case Element::Kind::Literal: out += "'" + e.text + "'"; break;
      case Element::Kind::Blanks: out += std::to_string(e.width) + "X"; break;
      case Element::Kind::Real:
        out += repeat + "F" + std::to_string(e.width) + "." + std::to_string(e.decimals);
        break;
      case Element::Kind::Integer: out += repeat + "I" + std::to_string(e.width); break;
      case Element::Kind::Chars: out += repeat + "A" + (e.width > 0 ? std::to_string(e.width) : ""); break;
      case Element::Kind::Slash: out += "/"; break;
      case Element::Kind::Group:
        out += std::to_string(e.repeat) + "(" + describe(t, i + 1, e.end) + ")";
        i = e.end;
        continue;
    }
    ++i;
  }
  return out;
}

std::string describe(std::string_view text) {
  ParsedTemplate parsed = parse_template(text);
  if (!parsed.ok()) return "error: " + parsed.error;
  return describe(parsed.value, 0, parsed.value.elements.size());
}

TEST(TemplateParser, Elements) {
  struct Case {
    const char* text;
    const char* parsed;
  };
  const Case kCases[] = {
      {"(/,'  Minimum-loss pad = ',F8.1,'(db)')", "/ '  Minimum-loss pad = ' F8.1 '(db)'"},
      // Blanks outside apostrophes are ignored, also inside numbers.
      {"(  1 0 X , F 8 . 1 ,  ' a  b ' )", "10X F8.1 ' a  b '"},
      // Letters are case-insensitive outside apostrophes only.
      {"(a,a2,f5.1,i3,2x,'Ex')", "A A2 F5.1 I3 2X 'Ex'"},
      // Slashes with and without commas around them.
      {"(/' Wa,Wb,S,er=_')", "/ ' Wa,Wb,S,er=_'"},
      {"(/2X,'the bias device')", "/ 2X 'the bias device'"},
      {"('R2 to VCC'/)", "'R2 to VCC' /"},
      {"(////)", "/ / / /"},
      {"(/)", "/"},
      {"()", ""},
      // Doubled apostrophes, parentheses and double quotes inside literals.
      {"('don''t (ohms) \"x\"')", "'don't (ohms) \"x\"'"},
      {"('''')", "'''"},
      // Repeat counts on groups and descriptors; nested groups.
      {"(3(2X,F8.1))", "3(2X F8.1)"},
      {"(7(1X,F8.3),I2)", "7(1X F8.3) I2"},
      {"(2(1X,3(I2,'a')),/)", "2(1X 3(I2 'a')) /"},
      {"(3F5.1,2A1)", "3F5.1 2A1"},
      {"(X,F5.0)", "1X F5.0"},
      // The template ends at its matching parenthesis.
      {"(F8.1)   anything after", "F8.1"},
      {"  (I3)", "I3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(describe(c.text), c.parsed);
  }
}

TEST(TemplateParser, BrokenTemplates) {
  const char* const kCases[] = {
      "",          "F8.1)",     "(F8.1",   "((I2)",    "('abc)",  "(Q)",     "(F0.1)", "(F8)",
      "(F8.)",     "(I0)",      "(I)",     "(A0)",     "(0X)",    "(0(I2))", "(3/)",   "(3'a')",
      "(F8.1.2)",  "(99999X)",  "(E12.4)", "(\"a\")",
  };
  for (const char* text : kCases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_template(text).ok());
  }
}

TEST(TemplateParser, ReversionPoint) {
  struct Case {
    const char* text;
    std::size_t reversion;
    bool data_after;
  };
  const Case kCases[] = {
      {"(F8.1,I2)", 0, true},                  // no group: the start
      {"(F8.1,2(I2,'a'),'b')", 1, true},       // the last top-level group
      {"(2(I2),1X,3(F5.1,2(I3)))", 3, true},   // not a nested one
      {"(F8.1,2('a'))", 1, false},             // a group without descriptors
      {"('abc')", 0, false},
      {"(2('a'),F8.1)", 0, true},              // descriptors after the group
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedTemplate parsed = parse_template(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.value.reversion, c.reversion);
    EXPECT_EQ(parsed.value.data_after_reversion, c.data_after);
  }
}

}  // namespace
}  // namespace console
