// print_number's classic forms and print_using's pictures, by hand.
#include "programs/matchchart/display/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace matchchart::display
