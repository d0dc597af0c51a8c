// The characters the terminal is written in: the chart's pictures are
// braille characters, which only a UTF-8 character set can carry. When the
// user's locale has another one (LANG unset, as on a fresh machine), the
// program switches its own character handling to a UTF-8 locale the system
// has; when there is none, it says so before the screen opens, and the chart
// shows its labels only.
#pragma once

#include <initializer_list>
#include <string>

namespace matchchart::display {

struct CharacterLocale {
  bool utf8 = false;   ///< braille can be shown
  std::string notice;  ///< for the user, when no UTF-8 locale could be had; "" otherwise
};

/// Sets LC_CTYPE from the environment and, when its character set is not
/// UTF-8, to the first of `fallbacks` that the system has.
CharacterLocale choose_character_locale(std::initializer_list<const char*> fallbacks = {"C.UTF-8", "C.utf8",
                                                                                       "en_US.UTF-8"});

}  // namespace matchchart::display
