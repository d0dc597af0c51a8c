// The terminal's character set: a UTF-8 locale from the environment is
// kept, a locale of another character set is replaced by a UTF-8 one the
// system has, and without one the user is told why the chart shows only its
// labels and how to set a locale.
#include "programs/matchchart/display/character_locale.hpp"

#include <langinfo.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace matchchart::display {
namespace {

/// LC_ALL set for one test, and the locale put back after it.
class WithLocale {
 public:
  explicit WithLocale(const char* value) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~WithLocale() {
    if (old_) setenv("LC_ALL", old_->c_str(), 1);
    else unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
  }

 private:
  std::optional<std::string> old_;
};

bool system_has(const char* name) {
  bool has = std::setlocale(LC_CTYPE, name) != nullptr;
  std::setlocale(LC_CTYPE, "C");
  return has;
}

TEST(CharacterLocale, AUtf8CharacterSetIsKeptOrSwitchedTo) {
  if (!system_has("C.UTF-8")) GTEST_SKIP() << "this system has no C.UTF-8 locale";
  struct Case {
    const char* environment;
    std::initializer_list<const char*> fallbacks;
  };
  const Case kCases[] = {
      {"C.UTF-8", {}},                          // kept as it is
      {"C", {"no-such-locale.UTF-8", "C.UTF-8"}},  // switched to the first the system has
      {"POSIX", {"C.UTF-8"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.environment);
    WithLocale locale(c.environment);
    CharacterLocale chosen = choose_character_locale(c.fallbacks);
    EXPECT_TRUE(chosen.utf8);
    EXPECT_EQ(chosen.notice, "");
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
  }
}

TEST(CharacterLocale, WithoutAUtf8LocaleTheUserIsToldWhyAndHow) {
  WithLocale locale("C");
  CharacterLocale chosen = choose_character_locale({"no-such-locale.UTF-8"});
  EXPECT_FALSE(chosen.utf8);
  EXPECT_NE(chosen.notice.find("need a UTF-8 locale"), std::string::npos) << chosen.notice;
  EXPECT_NE(chosen.notice.find("the character set here is ANSI_X3.4-1968"), std::string::npos) << chosen.notice;
  EXPECT_NE(chosen.notice.find("LANG=C.UTF-8"), std::string::npos) << chosen.notice;
  EXPECT_STRNE(nl_langinfo(CODESET), "UTF-8");
}

}  // namespace
}  // namespace matchchart::display
