// The font's one promise: every glyph is recognised as itself and as nothing
// else.
#include "programs/matchchart/display/font.hpp"

#include <gtest/gtest.h>

namespace matchchart::display {
namespace {

TEST(Font, EveryPrintableCharacterIsRecognisedAsItself) {
  for (int code = 32; code <= 126; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(recognise(glyph(static_cast<char>(code))), code);
  }
}

TEST(Font, OnlyTheBlankIsEmpty) {
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(code);
    EXPECT_NE(glyph(static_cast<char>(code)), Glyph{});
  }
  EXPECT_EQ(glyph(' '), Glyph{});
}

TEST(Font, NonPrintableCharactersDrawAsBlank) {
  EXPECT_EQ(glyph('\0'), Glyph{});
  EXPECT_EQ(glyph('\x7f'), Glyph{});
  EXPECT_EQ(glyph(static_cast<char>(0xE9)), Glyph{});
}

TEST(Font, PixelsOfNoGlyphAreNotRecognised) {
  Glyph full;
  full.fill(0xFF);
  EXPECT_EQ(recognise(full), 0);
  Glyph a = glyph('A');
  a[7] = 0x01;  // one stray pixel
  EXPECT_EQ(recognise(a), 0);
}

}  // namespace
}  // namespace matchchart::display
