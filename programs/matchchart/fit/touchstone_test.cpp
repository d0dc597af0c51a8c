// The Touchstone reader over a table of good files (every parameter, format,
// unit and option-line form, comments, several values a line, version 2
// keywords) and a table of broken ones with their exact messages; the round
// trip of an impedance through S at 75 ohms; interpolation and the choice of
// points for a load entry. Expected impedances are worked by hand.
#include "programs/matchchart/fit/touchstone.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace matchchart {
namespace {

// One expected sample: F in MHz whatever unit the file's option line uses, R and X in ohms after
// any normalisation has been undone.
struct Expected {
  double F, R, X;
};

// One readable file: `what` labels a failure, `text` is the whole file, and `points` lists every
// sample it must yield, in file order.
struct GoodCase {
  const char* what;
  const char* text;
  std::vector<Expected> points;
};

// Each text goes through parse_touchstone alone, so no file on disk is needed. The values can be
// followed by hand: Y RI (1, -1) at R 100 is an admittance of (1 - j1)/100 siemens, so Z = 100 /
// (1 - j1) = 50 + j50 ohms, and 435000 kHz is 435 MHz.
TEST(Touchstone, ReadsEveryFormOfOnePortFile) {
  // S RI (0.2, 0.1) at 50 ohms: 50 (1.2 + j0.1) / (0.8 - j0.1) = 73.0769 + j15.3846.
  const GoodCase kCases[] = {
      {"no option line: GHz S MA R 50", "0.435 0 0\n", {{435, 50, 0}}},
      {"empty option line takes the defaults", "#\n0.435 0.5 90\n", {{435, 30, 40}}},
      {"S RI", "# MHz S RI R 50\n435 0.2 0.1\n", {{435, 73.076923, 15.384615}}},
      {"S MA, 0.5 at 90 degrees is 30 + j40", "# MHz S MA R 50\n435 0.5 90\n", {{435, 30, 40}}},
      {"S DB, -6.0206 dB is 0.5", "# MHz S DB R 50\n435 -6.0205999133 90\n", {{435, 30, 40}}},
      {"Z RI of version 1 is normalised", "# MHz Z RI R 50\n100 0.5 0.3\n", {{100, 25, 15}}},
      {"Y RI of version 1 is normalised", "# kHz Y RI R 100\n435000 1 -1\n", {{435, 50, 50}}},
      {"Z MA", "# MHz Z MA R 50\n100 1 90\n", {{100, 0, 50}}},
      {"lower case, any order", "# r 75 ri s hz\n435000000 0 0\n", {{435, 75, 0}}},
      {"GHz by name", "# ghz s ri r 50\n1.5 0 0\n", {{1500, 50, 0}}},
      {"signs and exponents", "# MHz S RI R 50\n4.35E+2 +2.0e-1 1E-1\n", {{435, 73.076923, 15.384615}}},
      {"comments anywhere, several points a line, a point over two lines",
       "! measured\n# MHz S RI R 50 ! options\n\n100 0 0 200 0.2 0.1 ! two points\n300\n  0 0\n",
       {{100, 50, 0}, {200, 73.076923, 15.384615}, {300, 50, 0}}},
      {"carriage returns and tabs", "# MHz S RI R 50\r\n100\t0\t0\r\n", {{100, 50, 0}}},
      {"a UTF-8 byte-order mark first", "\xEF\xBB\xBF# MHz S RI R 50\n100 0 0\n", {{100, 50, 0}}},
      {"the largest impedance a float holds", "# MHz Z RI R 1\n100 3e38 -3e38\n", {{100, 3e38, -3e38}}},
      {"version 2, Z in ohms",
       "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n"
       "[Network Data]\n100 25 15\n200 30 -10\n[End]\n",
       {{100, 25, 15}, {200, 30, -10}}},
      {"version 2, [Reference] on its own line overrides R",
       "! a version 2 file\n[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Reference]\n75\n"
       "[Matrix Format] Full\n[Network Data]\n100 0 0\n[End]\n! after the end\n",
       {{100, 75, 0}}},
      {"version 2, Y in siemens, keywords in any case",
       "[version] 2.1\n# MHz Y RI\n[number of ports] 1\n[reference] 50\n[network data]\n100 0.01 0.01\n[end]\n",
       {{100, 50, -50}}},
      {"version 2 information block is skipped",
       "[Version] 2.1\n# MHz S RI\n[Number of Ports] 1\n[Begin Information]\nanything 1 2\n[End Information]\n"
       "[Network Data]\n100 0 0\n[End]\n",
       {{100, 50, 0}}},
  };
  for (const GoodCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TouchstoneData data = parse_touchstone(c.text, "dut.s1p");
    // The count must stop the test when it differs, because the loop below indexes data.samples by
    // the length of the expected list.
    ASSERT_EQ(data.samples.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const TouchstoneSample& p = data.samples[i];
      // The tolerance is relative because converting units can round: at 435 MHz it allows 4.35e-7
      // MHz. An expected frequency of 0 would leave no tolerance at all; the table has none.
      EXPECT_NEAR(p.F, c.points[i].F, 1e-9 * c.points[i].F);
      // The expected ohms are written to six decimals, which an absolute 1e-5 covers. For the 3e38
      // row that is far below the spacing of doubles, so there the value has to match exactly.
      EXPECT_NEAR(p.Z.real(), c.points[i].R, 1e-5);
      EXPECT_NEAR(p.Z.imag(), c.points[i].X, 1e-5);
    }
  }
}

// One file that must be refused. The name is part of the case because it shapes the result: it
// opens every message, and the .s2p row is refused for its name although its text would pass as a
// one-port file. The text is a std::string so that a row may give its length explicitly.
struct BrokenCase {
  const char* name;
  std::string text;
  const char* message;
};

// The whole message is compared, so a change of wording, of number format or of the reported line
// shows up here. Faults found at a line carry its number, as in "dut.s1p:3:"; those that belong to
// the file as a whole, such as missing data or a missing [End], carry the name only.
TEST(Touchstone, RefusesBrokenFilesWithNameLineAndReason) {
  const BrokenCase kCases[] = {
      {"dut.s1p", "# MHz S RI\n435 0 0\n433 0 0\n",
       "dut.s1p:3: frequency 433.0 MHz not above the previous 435.0 MHz"},
      {"dut.s1p", "# MHz S RI\n435 0 0\n435 0 0\n",
       "dut.s1p:3: frequency 435.0 MHz not above the previous 435.0 MHz"},
      {"dut.s1p", "# MHz S RI\n-1 0 0\n", "dut.s1p:2: frequency -1.0 MHz is negative"},
      {"dut.s1p", "# MHz S RI\n100 abc 0\n", "dut.s1p:2: 'abc' is not a number"},
      {"dut.s1p", "# MHz S RI\n100 1e999 0\n", "dut.s1p:2: '1e999' is not a number"},
      {"dut.s1p", "# MHz S RI\n100 inf 0\n", "dut.s1p:2: 'inf' is not a number"},
      {"dut.s1p", "# GHz S RI\n1e306 0 0\n", "dut.s1p:2: frequency 1e+306 GHz is too large for matchchart's 32-bit arithmetic"},
      {"dut.s1p", "# Hz S RI\n0 0 0\n1e45 0 0\n", "dut.s1p:3: frequency 1e+45 Hz is too large for matchchart's 32-bit arithmetic"},
      {"dut.s1p", "# MHz Z RI R 50\n100 1e37 0\n", "dut.s1p:2: the impedance at 100.0 MHz is too large for matchchart's 32-bit arithmetic"},
      {"dut.s1p", "# MHz Y RI R 50\n100 0 1e-300\n", "dut.s1p:2: the impedance at 100.0 MHz is too large for matchchart's 32-bit arithmetic"},
      {"dut.s1p", "# MHz S RI\n100 0 0 \xEF\xBB\xBF\n", "dut.s1p:2: '\\xEF\\xBB\\xBF' is not a number"},
      {"dut.s1p", std::string("# MHz S RI\n100 \x01\x02 0\n", 20), "dut.s1p:2: '\\x01\\x02' is not a number"},
      {"dut.s1p", "# MHz S RI\n100 0\n", "dut.s1p:2: a point of 2 values; a one-port point is a frequency and two values"},
      {"dut.s1p", "# MHz S RI\n100 0 0\n200\n", "dut.s1p:3: a point of 1 value; a one-port point is a frequency and two values"},
      {"dut.s1p", "! nothing\n# MHz S RI\n", "dut.s1p: no network data"},
      {"dut.s1p", "", "dut.s1p: no network data"},
      {"dut.s1p", "# MHz S XY\n", "dut.s1p:1: 'XY' in the option line; it takes Hz, kHz, MHz or GHz, S, Y or Z, MA, DB or RI, and R <ohms>"},
      {"dut.s1p", "# MHz H RI\n", "dut.s1p:1: parameter H belongs to two-port files; a one-port file holds S, Y or Z"},
      {"dut.s1p", "# MHz S RI R\n", "dut.s1p:1: R in the option line needs the reference resistance after it, as in R 50"},
      {"dut.s1p", "# MHz S RI R 0\n", "dut.s1p:1: reference resistance 0.0 ohms is not above 0"},
      {"dut.s1p", "# MHz GHz\n", "dut.s1p:1: two frequency units in the option line"},
      {"dut.s1p", "# MHz S RI\n# GHz\n", "dut.s1p:2: a second option line; a file has one"},
      {"dut.s1p", "100 0 0\n# MHz S RI\n", "dut.s1p:2: the option line comes after data"},
      {"dut.s1p", "# MHz S RI\n100 1 0\n", "dut.s1p:2: reflection 1 at 100.0 MHz is an open circuit, with no finite impedance"},
      {"dut.s1p", "# MHz Y RI\n100 0 0\n", "dut.s1p:2: admittance 0 at 100.0 MHz is an open circuit, with no finite impedance"},
      {"dut.s1p", "# MHz S RI\n[Number of Ports] 1\n", "dut.s1p:2: [Number of Ports] in a version 1 file; keywords need [Version] 2.0 first"},
      {"dut.s2p", "# MHz S RI\n100 0 0\n", "dut.s2p: a file of 2 ports; matchchart reads one-port files (.s1p)"},
      {"dut.s1p", "# MHz S RI\n[Version] 2.0\n", "dut.s1p:2: [Version] must come before everything else"},
      {"dut.s1p", "[Version] 3.0\n", "dut.s1p:1: [Version] 3.0; this reader takes 2.0 and 2.1"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n", "dut.s1p:3: a file of 2 ports; matchchart reads one-port files"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Network Data]\n", "dut.s1p:3: [Network Data] before [Number of Ports] 1"},
      {"dut.s1p", "[Version] 2.0\n[Number of Ports] 1\n[Network Data]\n", "dut.s1p:3: [Network Data] before the option line (# GHz S MA R 50)"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n100 0 0\n", "dut.s1p:4: data before [Network Data]"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Network Data]\n100 0 0\n", "dut.s1p: [Network Data] has no [End]"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n", "dut.s1p: no [Network Data]"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 3\n[Network Data]\n100 0 0\n[End]\n",
       "dut.s1p:4: [Number of Frequencies] is 3 but the data holds 1"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2e19\n",
       "dut.s1p:4: [Number of Frequencies] 2e19 is more than a file of at most 64 MiB can hold"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 1e300\n",
       "dut.s1p:4: [Number of Frequencies] 1e300 is more than a file of at most 64 MiB can hold"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Noise Data]\n", "dut.s1p:4: [Noise Data] belongs to files of more than one port"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Colour] red\n", "dut.s1p:3: unknown keyword [Colour]"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Reference] 50 75\n", "dut.s1p:3: [Reference] of a one-port file holds one resistance, not '50 75'"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Reference]\n", "dut.s1p:3: [Reference] has no resistance after it"},
      {"dut.s1p", "[Version] 2.0\n# MHz S RI\n[Number of Ports 1\n", "dut.s1p:3: '[Number of Ports 1' has no closing ]"},
  };
  for (const BrokenCase& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      parse_touchstone(c.text, c.name);
      // Reached only when the parser accepts the text. Without it a wrongly accepted file would
      // pass unnoticed; it records the failure and lets the remaining rows run.
      ADD_FAILURE() << "the file was read";
    } catch (const TouchstoneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Each load is turned into a reflection here, written in all three formats and read back as an
// impedance. With 50 ohms, S = (50 - 75) / (50 + 75) = -0.2, which is 0.2 at 180 degrees in MA and
// about -13.98 dB in DB. A reference of 75 rather than the default 50 makes a reader that ignores
// R fail.
TEST(Touchstone, ImpedanceThroughSAtSeventyFiveOhmsAndBack) {
  // No load may be exactly 75 ohms: its reflection is 0, whose decibel value is minus infinity,
  // and the reader takes no infinite number. 75 + j0.001 comes close instead, with a reflection of
  // about 6.7e-6 or -103.5 dB.
  const std::complex<double> kLoads[] = {{25, 15}, {50, 0}, {3.3, -120}, {1000, 400}, {75, 1e-3}, {0.5, 0.5}};
  for (const char* format : {"MA", "RI", "DB"}) {
    std::string text = std::string("# MHz S ") + format + " R 75\n";
    double F = 100;
    for (std::complex<double> Z : kLoads) {
      std::complex<double> S = (Z - 75.0) / (Z + 75.0);
      char line[160];
      if (std::string(format) == "RI")
        std::snprintf(line, sizeof line, "%.3f %.17g %.17g\n", F, S.real(), S.imag());
      else if (std::string(format) == "MA")
        std::snprintf(line, sizeof line, "%.3f %.17g %.17g\n", F, std::abs(S), std::arg(S) * 180 / std::numbers::pi);
      else
        std::snprintf(line, sizeof line, "%.3f %.17g %.17g\n", F, 20 * std::log10(std::abs(S)),
                      std::arg(S) * 180 / std::numbers::pi);
      text += line;
      // Frequencies have to rise strictly, or the parser would refuse the text at the second line
      // of data.
      F += 10;
    }
    SCOPED_TRACE(text);
    TouchstoneData data = parse_touchstone(text, "round.s1p");
    ASSERT_EQ(data.samples.size(), std::size(kLoads));
    for (std::size_t i = 0; i < std::size(kLoads); ++i) {
      Complex Z = data.samples[i].Z;
      // The error allowed grows with the size of the load, so one factor suits both ends of the
      // list: about 7e-7 ohms for 0.5 + j0.5 and about 1e-3 ohms for 1000 + j400.
      double size = std::abs(kLoads[i]);
      EXPECT_NEAR(Z.real(), kLoads[i].real(), 1e-6 * size);
      EXPECT_NEAR(Z.imag(), kLoads[i].imag(), 1e-6 * size);
    }
  }
}

// The samples are chosen so that interpolating the reflection and interpolating the impedance give
// different answers. S = 0 and S = 0.2 stand for 50 and 75 ohms; halfway between them the
// impedances would average to 62.5, while S = 0.1 gives 61.11.
TEST(Touchstone, InterpolatesInsideTheRangeAndRefusesOutside) {
  TouchstoneData data = parse_touchstone("# MHz S RI R 50\n100 0 0\n200 0.2 0\n300 0 0.5\n", "dut.s1p");
  // Halfway: S = 0.1 gives 50 * 1.1 / 0.9; a quarter past 200: S = 0.15 + j0.125.
  Complex half = impedance_at(data, 150);
  EXPECT_NEAR(half.real(), 61.111111, 1e-5);
  EXPECT_NEAR(half.imag(), 0, 1e-12);
  Complex quarter = impedance_at(data, 225);
  std::complex<double> S(0.15, 0.125);
  std::complex<double> Z = 50.0 * (1.0 + S) / (1.0 - S);
  EXPECT_NEAR(quarter.real(), Z.real(), 1e-9);
  EXPECT_NEAR(quarter.imag(), Z.imag(), 1e-9);
  // The last frequency belongs to the range. The comparison is exact, so a sample's own frequency
  // must not pick up an interpolation error.
  EXPECT_EQ(impedance_at(data, 300).imag(), 40);  // the sample itself: 50 (1 + j0.5)/(1 - j0.5)
  // The first two values lie only 0.001 MHz beyond the ends, so neither clamping to the range nor
  // a loose tolerance would pass.
  for (double outside : {99.999, 300.001, -5.0}) {
    SCOPED_TRACE(outside);
    EXPECT_THROW(impedance_at(data, outside), TouchstoneError);
  }
  try {
    impedance_at(data, 500);
  } catch (const TouchstoneError& e) {
    EXPECT_STREQ(e.what(), "dut.s1p: 500.0 MHz is outside the file's range, 100.0 to 300.0 MHz");
  }
}

// Covers the three ways of choosing in turn: a count, a list of frequencies, and neither, which
// takes every sample if the file is small enough.
TEST(Touchstone, ChoosesTheLoadPoints) {
  std::string text = "# MHz Z RI R 1\n";
  // Eleven samples from 400 to 500 MHz in steps of 10, with R rising by 1 ohm a step from 20. R 1
  // in the option line makes the normalised values read as ohms, so the resistance at F is 20 + (F
  // - 400) / 10.
  for (int k = 0; k <= 10; ++k) text += std::to_string(400 + 10 * k) + " " + std::to_string(20 + k) + " 5\n";
  TouchstoneData eleven = parse_touchstone(text, "eleven.s1p");

  // Three points over 400 to 500 MHz include both ends and are 50 MHz apart; the middle one is 20
  // + 50 / 10 = 25 ohms.
  std::vector<LoadPoint> three = select_load_points(eleven, {}, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].F, 400);
  EXPECT_EQ(three[1].F, 450);
  EXPECT_EQ(three[2].F, 500);
  EXPECT_NEAR(three[1].Z.R, 25, 1e-12);

  // A single point has no spacing to work from and is expected at the middle of the range, not at
  // its start.
  std::vector<LoadPoint> one = select_load_points(eleven, {}, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].F, 450);

  // 405 MHz falls between samples and gives 20.5 ohms; 490 MHz is a sample, with 29. A 32-bit
  // float holds both exactly, so the tight tolerance survives the narrowing to LoadPoint.
  std::vector<LoadPoint> at = select_load_points(eleven, {405, 490}, 0);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0].Z.R, 20.5, 1e-12);
  EXPECT_NEAR(at[1].Z.R, 29, 1e-12);

  // With neither frequencies nor a count, all eleven samples are wanted, one more than the default
  // limit. The call must refuse and say how to choose rather than drop samples quietly.
  try {
    select_load_points(eleven, {}, 0);
    ADD_FAILURE() << "eleven points were taken";
  } catch (const TouchstoneError& e) {
    EXPECT_STREQ(e.what(), "eleven.s1p: 11 frequencies, more than 10; choose some with --points N or --at F1,F2,...");
  }
  TouchstoneData two = parse_touchstone("# MHz Z RI R 1\n100 1 2\n200 3 4\n", "two.s1p");
  std::vector<LoadPoint> all = select_load_points(two, {}, 0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].Z.X, 4);
  // One sample spans no range, so three frequencies cannot be spread over it and the request is
  // refused.
  TouchstoneData single = parse_touchstone("# MHz Z RI R 1\n100 1 2\n", "single.s1p");
  EXPECT_THROW(select_load_points(single, {}, 3), TouchstoneError);
}

TEST(Touchstone, ReadsAFileAndNamesOneThatCannotBeRead) {
  std::string path = testing::TempDir() + "touchstone_test.s1p";
  {
    std::ofstream out(path);
    out << "# MHz S RI R 50\n435 0 0\n";
  }
  EXPECT_EQ(read_touchstone(path).samples.size(), 1u);
  // Removing the file serves as cleanup and also sets up the second half, where the same path must
  // now fail with a message that begins with it.
  std::remove(path.c_str());
  try {
    read_touchstone(path);
    ADD_FAILURE() << "a missing file was read";
  } catch (const TouchstoneError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": cannot be opened for reading");
  }
}

}  // namespace
}  // namespace matchchart

namespace matchchart {
namespace {

// Whatever the bytes, a file is read or refused with a TouchstoneError:
// seeded random mixes of the syntax's own pieces and of binary bytes, and a
// line of a million digits.
TEST(Touchstone, AnyBytesAreReadOrRefused) {
  const char* const kPieces[] = {"# MHz S RI R 50\n", "[Version] 2.0\n", "[Number of Ports] 1\n", "[Network Data]\n",
                                 "[End]\n", "[Reference]\n", "! note\n", "100 ", "1e308 ", "-0 ", "0.5 ", "nan ",
                                 "\n", "\r\n", "\t", "[", "]", "#", "!", "1", "e", "+", "-", ".", "\x00", "\xff"};
  // The seed is fixed, so every run of the test sees the same texts and a failure can be repeated.
  // The unsigned arithmetic wraps by definition, and the shift drops the low eight bits, which
  // repeat soonest in a generator of this kind.
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int run = 0; run < 3000; ++run) {
    std::string text;
    int pieces = static_cast<int>(next() % 40);
    for (int k = 0; k < pieces; ++k) {
      // About one piece in five is a raw byte of any value, zero included; the rest come from the
      // table, which gets some texts past the first checks of the syntax.
      if (next() % 5 == 0) text += static_cast<char>(next() & 0xff);
      else text += kPieces[next() % std::size(kPieces)];
    }
    try {
      TouchstoneData data = parse_touchstone(text, "random.s1p");
      // A text that is accepted must hold at least one sample, and each impedance must be finite
      // even though pieces such as "1e308 " can supply huge values.
      EXPECT_FALSE(data.samples.empty());
      for (const TouchstoneSample& sample : data.samples)
        EXPECT_TRUE(std::isfinite(sample.Z.real()) && std::isfinite(sample.Z.imag()));
    } catch (const TouchstoneError& e) {
      // rfind with position 0 tests for a prefix: a refusal has to begin with the file's name,
      // whatever bytes caused it.
      EXPECT_EQ(std::string(e.what()).rfind("random.s1p", 0), 0u);
    }
  }
  // The digits form a well-formed number, so the refusal has to come from its size and not from
  // its spelling.
  std::string huge = "# MHz S RI\n" + std::string(1000000, '7') + " 0 0\n";
  EXPECT_THROW(parse_touchstone(huge, "huge.s1p"), TouchstoneError);  // beyond any double
}

}  // namespace
}  // namespace matchchart
