// Only LC_CTYPE changes: numbers, messages and the rest of the locale stay
// the user's (the dialogue's numbers do not depend on it anyway).
#include "programs/matchchart/display/character_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace matchchart::display {
namespace {

bool utf8_now() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

}  // namespace

CharacterLocale choose_character_locale(std::initializer_list<const char*> fallbacks) {
  std::setlocale(LC_CTYPE, "");
  if (utf8_now()) return {true, ""};
  const std::string had = nl_langinfo(CODESET);
  for (const char* name : fallbacks) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && utf8_now()) return {true, ""};
  }
  std::setlocale(LC_CTYPE, "");
  return {false, "the chart is drawn in braille characters, which need a UTF-8 locale; the character set here is " +
                     had + " and the system has no UTF-8 locale to switch to. Install one (C.UTF-8 comes with "
                     "the C library's locales) and start matchchart with LANG=C.UTF-8; the chart's labels show "
                     "meanwhile, its lines do not"};
}

}  // namespace matchchart::display
