// print_number's classic forms and print_using's pictures, by hand; and
// both unchanged under a locale whose decimal point is a comma.
#include "programs/matchchart/display/number_format.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace matchchart::display {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

TEST(FormatNumber, ClassicForms) {
  const NumberCase kCases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {1.0f, " 1 "},
      {10.0f, " 10 "},
      {0.5f, " .5 "},
      {-12.0f, "-12 "},
      {2.5f, " 2.5 "},
      {0.1f, " .1 "},            // 0.100000001490116... to seven digits
      {3.141593f, " 3.141593 "},
      {0.001f, " .001 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},  // eight digits before the point
      {10000000.0f, " 1E+07 "},
      {1.5e8f, " 1.5E+08 "},
      {-1.5e8f, "-1.5E+08 "},
      {1e-7f, " .0000001 "},     // seven digit places still hold it
      {1.5e-7f, " 1.5E-07 "},
      {0.99999988f, " .9999999 "},
      {1e38f, " 1E+38 "},        // 9.9999996e37 rounds up to a new digit
  };
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_number(c.value), c.text);
  }
}

struct UsingCase {
  const char* picture;
  float value;
  const char* text;
};

TEST(FormatUsing, Pictures) {
  const UsingCase kCases[] = {
      {"    #####.###", 10.0f, "       10.000"},
      {"#####.###", 0.7957747f, "    0.796"},
      {"##.##", -0.5f, "-0.50"},
      {"#.##", -0.5f, "-.50"},          // the minus takes the only digit place
      {"#######.##", 318.30988f, "    318.31"},
      {"###.##", 0.125f, "  0.13"},     // an exact half rounds up
      {"###.##", -0.125f, " -0.13"},
      {"###.##", 0.12499999f, "  0.12"},
      {"##.##", -0.001f, " 0.00"},      // nothing left to be negative
      {"###", 2.5f, "  3"},
      {"###", 0.25f, "  0"},
      {"       #####.###", -159.15494f, "        -159.155"},
      {"##.##", 123.456f, "%123.46"},
      {"#####.###", 100000.0f, "%100000.000"},
      {"##.##", -10.0f, "%-10.00"},
      {"######.##", 1181.1f, "  1181.10"},
      {"X=##.# OHMS", 2.25f, "X= 2.3 OHMS"},
      {"## ##", 5.0f, " 5 "},           // text after a second field is not written
      {"NO FIELD", 1.0f, "NO FIELD"},
  };
  for (const UsingCase& c : kCases) {
    SCOPED_TRACE(c.picture);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(format_using(c.picture, c.value), c.text);
  }
}

TEST(FormatUsing, InfinitiesAndNaNsFitNoField) {
  // They have no decimal digits to lay out; reading them as digits ran past
  // the end of the digit string.
  const UsingCase kCases[] = {
      {"#", std::numeric_limits<float>::quiet_NaN(), "%NAN"},
      {"#####.###", std::numeric_limits<float>::infinity(), "%INF"},
      {"X=##.# OHMS", -std::numeric_limits<float>::infinity(), "X=%-INF OHMS"},
  };
  for (const UsingCase& c : kCases) {
    SCOPED_TRACE(c.picture);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(format_using(c.picture, c.value), c.text);
  }
}

/// Switches LC_NUMERIC to a locale with a decimal comma for the test's
/// length: one the system has, else one built with localedef in a
/// temporary folder (LOCPATH) from a definition of LC_NUMERIC alone.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "comma_locale.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "comma.def") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                            "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + (folder_ / "comma.def").string() +
                                "' -f UTF-8 '" + (folder_ / "comma.UTF-8").string() +
                                "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warns of the categories left out
    setenv("LOCPATH", folder_.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "comma.UTF-8") == nullptr)
      GTEST_SKIP() << "no locale with a decimal comma is installed and localedef could not build one";
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
};

TEST_F(CommaLocale, DigitsAndPointStayAsTheScreenShowsThem) {
  char c_library[16];
  std::snprintf(c_library, sizeof c_library, "%.2f", 1.5);
  ASSERT_STREQ(c_library, "1,50");  // the locale is in force for the C library
  EXPECT_EQ(format_number(0.5f), " .5 ");
  EXPECT_EQ(format_number(-12.25f), "-12.25 ");
  EXPECT_EQ(format_number(1.5e8f), " 1.5E+08 ");
  EXPECT_EQ(format_using("    #####.###", 435.5f), "      435.500");
  EXPECT_EQ(format_using("##.##", 0.375f), " 0.38");  // 0.375 exactly, half away from zero
  EXPECT_EQ(format_using("#.#", 1234.5f), "%1234.5");
}

}  // namespace
}  // namespace matchchart::display
