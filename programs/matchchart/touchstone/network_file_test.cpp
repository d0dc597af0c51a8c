// The two-port reader over a table of good files (both versions, every
// parameter set, format, data order, matrix format and reference, noise
// blocks of both versions) and a table of broken ones with their exact
// messages, each naming the file and line. Expected S-parameters are
// worked by hand in each case's comment.
#include "programs/matchchart/touchstone/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace matchchart::touchstone {
namespace {

// Feeds Touchstone text to parse_two_port and checks either the parsed result or the exact words
// of the FileFault it throws. Good texts are table rows: each is parsed, its first sample goes
// through scattering_of, and the four S-parameters are compared with hand-worked ones, real and
// imaginary parts apart, to within 1e-12. Broken texts are rows too, each with a file name and a
// full message. These texts live in memory; only the last test goes to the file system, through
// read_two_port. The tests share no state, so their order does not matter.
void expect_near(Complex got, Complex want, const char* what) {
  EXPECT_NEAR(got.real(), want.real(), 1e-12) << what;
  EXPECT_NEAR(got.imag(), want.imag(), 1e-12) << what;
}

// One readable file and what must come out of it. The expected values are those after conversion,
// so they need not look like the text: F is in MHz even where the text counts in GHz, and S is a
// scattering matrix even where the text holds Y, Z, H or G.
struct GoodCase {
  const char* what;
  const char* text;
  double F;  ///< of the first sample, MHz
  TwoPortMatrix S;  ///< against the file's references
  // Ohms at port 1 and port 2. A version 1 row repeats one number, because its option line has a
  // single R for both ports; the 50 and 75 row shows that the two are kept apart.
  double R1, R2;
  // How many noise samples the text holds, 0 without a noise block. Only the count is checked in
  // this table; the values are checked in ReadsNoiseParametersAsWritten.
  std::size_t noise;
};

TEST(TwoPortFile, ReadsEveryFormOfTwoPortFile) {
  // A series resistor R between the ports has S11 = S22 = R/(R + 2 Z0) and
  // S21 = S12 = 2 Z0/(R + 2 Z0): with R = Z0 = 50, 1/3 and 2/3. Its H is
  // [[R, 1], [-1, 0]] and its G [[0, -1], [1, R]].
  const TwoPortMatrix kSeries50{{1.0 / 3, 0}, {2.0 / 3, 0}, {2.0 / 3, 0}, {1.0 / 3, 0}};
  // Eight different parts, with S12 unlike S21, so that a swapped pair of columns or of real and
  // imaginary parts cannot pass. The symmetric kSeries50 would hide an exchange of S12 and S21,
  // which is why the rows about data order use this matrix.
  const TwoPortMatrix kOdd{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}};
  // Rows are filled by position, in the order of the GoodCase fields. In the DB row, -20 dB is
  // 10^(-20/20) = 0.1, turned to -0.1 by 180 degrees, while 1e-20 lies far inside the tolerance
  // and so matches 0. In the first H row the columns are h11 = 1, h21 = -1, h12 = 1, h22 = 0: the
  // denominator is 2 * 1 - 1 * (-1) = 3, which gives S11 = 1/3 and S21 = 2/3.
  const GoodCase kCases[] = {
      {"version 1 order is 11 21 12 22", "# MHz S RI R 50\n100 0.1 0.2 0.5 0.6 0.3 0.4 0.7 0.8\n", 100, kOdd, 50, 50, 0},
      {"no option line: GHz S MA R 50; 1 at 90 degrees is j", "1 1 90 0 0 0 0 0 0\n", 1000,
       {{0, 1}, {0, 0}, {0, 0}, {0, 0}}, 50, 50, 0},
      {"DB: -20 dB at 180 degrees is -0.1, -400 dB is 1e-20", "# GHz S DB R 50\n2 -20 180 -400 0 -400 0 -400 0\n", 2000,
       {{-0.1, 0}, {0, 0}, {0, 0}, {0, 0}}, 50, 50, 0},
      {"H of version 1 normalised: h11 = 50/50, h22 = 0",
       "# MHz H RI R 50\n100 1 0 -1 0 1 0 0 0\n", 100, kSeries50, 50, 50, 0},
      {"G of version 1 normalised: g22 = 50/50", "# MHz G RI R 50\n100 0 0 1 0 -1 0 1 0\n", 100, kSeries50, 50, 50, 0},
      {"a sample over two lines, comments, tabs, CR",
       "! a series resistor\r\n# MHz S RI R 50 ! options\r\n100\t0.1 0.2 0.5 0.6\r\n 0.3 0.4 0.7 0.8 ! rest\r\n", 100, kOdd, 50, 50, 0},
      {"version 1 noise block: the frequency starts again",
       "# MHz S RI R 50\n100 0.1 0.2 0.5 0.6 0.3 0.4 0.7 0.8\n200 0 0 0 0 0 0 0 0\n"
       "! noise\n100 1.5 0.5 45 0.2\n200 1.6 0.5 50 0.25\n",
       100, kOdd, 50, 50, 2},
      {"version 2, 12_21, Z in ohms: Z of the series resistor does not exist, so a T of 50 ohms arms",
       // Z of a T: [[Za + Zc, Zc], [Zc, Zb + Zc]]; Za = Zb = 0, Zc = 50 is a shunt 50 ohms:
       // S11 = S22 = -Z0/(2R + Z0) = -1/3, S21 = 2R/(2R + Z0) = 2/3.
       "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
       "[Number of Frequencies] 1\n[Network Data]\n100 50 0 50 0 50 0 50 0\n[End]\n",
       100, {{-1.0 / 3, 0}, {2.0 / 3, 0}, {2.0 / 3, 0}, {-1.0 / 3, 0}}, 50, 50, 0},
      {"version 2, 21_12 order and two references on the next line",
       "[Version] 2.1\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Reference]\n50 75\n"
       "[Network Data]\n100 0.1 0.2 0.5 0.6 0.3 0.4 0.7 0.8\n[End]\n",
       100, kOdd, 50, 75, 0},
      {"version 2, 12_21 order reads 12 before 21",
       "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
       "[Network Data]\n100 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8\n[End]\n",
       100, kOdd, 50, 50, 0},
      {"version 2, Lower matrix: 11 21 22, symmetric",
       "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n[Matrix Format] Lower\n"
       "[Network Data]\n100 0.3333333333333333 0 0.6666666666666666 0 0.3333333333333333 0\n[End]\n",
       100, kSeries50, 50, 50, 0},
      {"version 2, Y in siemens with [Noise Data] and an information block",
       // Y of a shunt 50 ohms does not exist; Y of the series 50 ohms is [[1, -1], [-1, 1]]/50.
       "[Version] 2.0\n# MHz Y RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
       "[Begin Information]\nanything [at all]\n[End Information]\n[Number of Noise Frequencies] 1\n"
       "[Network Data]\n100 0.02 0 -0.02 0 -0.02 0 0.02 0\n[Noise Data]\n100 1 0.3 10 0.1\n[End]\n",
       100, kSeries50, 50, 50, 1},
  };
  for (const GoodCase& c : kCases) {
    // Adds the row's description to a failure reported inside the loop, which would otherwise give
    // only a line shared by all rows.
    SCOPED_TRACE(c.what);
    NetworkFile file = parse_two_port(c.text, "dut.s2p");
    // Must come before front(), which is undefined on an empty vector. A failed ASSERT leaves the
    // whole test, so the rows after it are not run, while a failed EXPECT lets them go on.
    ASSERT_FALSE(file.samples.empty());
    // Compared exactly: scaling 1 GHz must give 1000 MHz with no rounding left over.
    EXPECT_EQ(file.samples.front().F, c.F);
    // Only the first sample is converted and compared; later ones, as in the noise block row,
    // merely have to be accepted.
    TwoPortMatrix S = scattering_of(file, file.samples.front());
    expect_near(S.p11, c.S.p11, "S11");
    expect_near(S.p12, c.S.p12, "S12");
    expect_near(S.p21, c.S.p21, "S21");
    expect_near(S.p22, c.S.p22, "S22");
    EXPECT_EQ(file.reference[0], c.R1);
    EXPECT_EQ(file.reference[1], c.R2);
    EXPECT_EQ(file.noise.size(), c.noise);
  }
}

// Two network samples at 1 and 2 GHz are followed by a line that falls back to 1 GHz. In version 1
// no keyword marks the noise block, so that step back is what makes the last line a noise sample.
TEST(TwoPortFile, ReadsNoiseParametersAsWritten) {
  // |Gamma_opt| 0.5 at 90 degrees is 0.5j; Rn/Z0 0.2 at R 50 is 10 ohms.
  NetworkFile file = parse_two_port(
      "# GHz S MA R 50\n1 0.5 0 2 0 0.1 0 0.5 0\n2 0.5 0 2 0 0.1 0 0.5 0\n1 0.8 0.5 90 0.2\n", "dut.s2p");
  // An ASSERT because the lines below index element 0.
  ASSERT_EQ(file.noise.size(), 1u);
  EXPECT_EQ(file.noise[0].F, 1000);
  EXPECT_EQ(file.noise[0].NFmin_dB, 0.8);
  // Needs a tolerance, since turning 0.5 at 90 degrees into a complex number may leave a tiny real
  // part.
  expect_near(file.noise[0].Gamma_opt, {0, 0.5}, "Gamma_opt");
  // Allows a few units in the last place for the product 0.2 * 50, whereas NFmin_dB is taken over
  // unscaled and is compared exactly.
  EXPECT_DOUBLE_EQ(file.noise[0].Rn, 10);
  EXPECT_EQ(file.noise[0].line, 4);
}

// One file that must be refused, with the complete text of its refusal.
struct BrokenCase {
  const char* what;
  // Part of the input, not just a label: the .s1p and .s3p rows have empty text and are refused
  // for their names, before the lack of data is noticed.
  const char* name;
  const char* text;
  // Compared whole, so rewording a message in the reader means changing it here too. The line
  // number is left out where no single line is to blame, as for an empty file or a lacking [End].
  const char* message;
};

TEST(TwoPortFile, RefusesEveryBrokenFormWithFileAndLine) {
  const BrokenCase kCases[] = {
      {"a one-port name", "dut.s1p", "", "dut.s1p: a file of 1 port; an amplifier's file is a two-port one (.s2p)"},
      {"a three-port name", "dut.s3p", "", "dut.s3p: a file of 3 ports; an amplifier's file is a two-port one (.s2p)"},
      {"empty", "dut.s2p", "! nothing\n", "dut.s2p: no network data"},
      {"a word for a number", "dut.s2p", "# MHz S RI\n100 0 0 x 0 0 0 0 0\n", "dut.s2p:2: 'x' is not a number"},
      {"a sample cut short", "dut.s2p", "# MHz S RI\n100 0 0 0 0\n",
       "dut.s2p:2: a sample of 5 values; a two-port sample is a frequency and eight values"},
      {"frequencies going down inside a noise block", "dut.s2p",
       "# MHz S RI\n100 0 0 0 0 0 0 0 0\n200 0 0 0 0 0 0 0 0\n100 1 0.5 0 0.1\n50 1 0.5 0 0.1\n",
       "dut.s2p:5: noise frequency 50.0 MHz not above the previous 100.0 MHz"},
      {"a noise sample cut short", "dut.s2p", "# MHz S RI\n100 0 0 0 0 0 0 0 0\n100 1 0.5\n",
       "dut.s2p:3: a sample of 3 values; a noise sample is a frequency and four values"},
      {"|Gamma_opt| of 1", "dut.s2p", "# MHz S RI\n100 0 0 0 0 0 0 0 0\n100 1 1 0 0.1\n",
       "dut.s2p:3: |Gamma_opt| 1.0 at 100.0 MHz is not a passive source's reflection (0 to below 1)"},
      {"negative Rn", "dut.s2p", "# MHz S RI\n100 0 0 0 0 0 0 0 0\n100 1 0.5 0 -0.1\n",
       "dut.s2p:3: Rn/Z0 -0.1 at 100.0 MHz is below 0"},
      {"negative frequency", "dut.s2p", "# MHz S RI\n-1 0 0 0 0 0 0 0 0\n", "dut.s2p:2: frequency -1.0 MHz is negative"},
      {"a frequency beyond a float", "dut.s2p", "# GHz S RI\n1e300 0 0 0 0 0 0 0 0\n",
       "dut.s2p:2: frequency 1e+300 GHz is too large"},
      {"a value beyond a double", "dut.s2p", "# MHz S DB\n100 1e300 0 0 0 0 0 0 0\n",
       "dut.s2p:2: a value at 100.0 MHz is too large"},
      {"Z with no S: z + 1 singular", "dut.s2p", "# MHz Z RI R 50\n100 -1 0 0 0 0 0 -1 0\n",
       "dut.s2p:2: the Z-parameters at 100.0 MHz stand for no network with S-parameters"},
      {"an unknown option", "dut.s2p", "# MHz S RI Q 50\n",
       "dut.s2p:1: 'Q' in the option line; it takes Hz, kHz, MHz or GHz, S, Y, Z, H or G, MA, DB or RI, and R <ohms>"},
      {"two option lines", "dut.s2p", "# MHz\n# GHz\n", "dut.s2p:2: a second option line; a file has one"},
      {"zero reference", "dut.s2p", "# MHz S RI R 0\n", "dut.s2p:1: reference resistance 0.0 ohms is not above 0"},
      {"a keyword in version 1", "dut.s2p", "[Number of Ports] 2\n",
       "dut.s2p:1: [Number of Ports] in a version 1 file; keywords need [Version] 2.0 first"},
      {"version 2 of one port", "dut.s2p", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n",
       "dut.s2p:3: a file of 1 port; an amplifier's file is a two-port one"},
      {"version 2 without data order", "dut.s2p",
       "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Network Data]\n",
       "dut.s2p:4: [Network Data] of two ports before [Two-Port Data Order]"},
      {"a bad data order", "dut.s2p", "[Version] 2.0\n[Two-Port Data Order] 12-21\n",
       "dut.s2p:2: [Two-Port Data Order] takes 12_21 or 21_12, not '12-21'"},
      {"three references", "dut.s2p", "[Version] 2.0\n[Reference] 50 50 50\n",
       "dut.s2p:2: [Reference] of a two-port file holds two resistances, not more"},
      {"one reference and the file ends", "dut.s2p", "[Version] 2.0\n[Reference] 50\n",
       "dut.s2p:2: [Reference] of a two-port file needs a resistance for each port"},
      {"no [End]", "dut.s2p",
       "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Network Data]\n"
       "100 0 0 0 0 0 0 0 0\n",
       "dut.s2p: the data has no [End]"},
      {"[Noise Data] without network data before it", "dut.s2p",
       "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Noise Data]\n",
       "dut.s2p:4: [Noise Data] comes after [Network Data]"},
      {"a count that does not match", "dut.s2p",
       "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] 2\n"
       "[Network Data]\n100 0 0 0 0 0 0 0 0\n[End]\n",
       "dut.s2p:5: [Number of Frequencies] is 2 but the data holds 1"},
      {"a noise count that does not match", "dut.s2p",
       "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
       "[Number of Noise Frequencies] 3\n[Network Data]\n100 0 0 0 0 0 0 0 0\n[Noise Data]\n100 1 0.5 0 0.1\n[End]\n",
       "dut.s2p:5: [Number of Noise Frequencies] is 3 but the noise data holds 1"},
      {"mixed mode", "dut.s2p", "[Version] 2.1\n[Mixed-Mode Order] D2,1 C2,1\n",
       "dut.s2p:2: [Mixed-Mode Order]: mixed-mode data is not read; an amplifier's file is single-ended"},
      {"a broken byte is shown", "dut.s2p", "# MHz S RI\n100 \xff 0 0 0 0 0 0 0\n", "dut.s2p:2: '\\xFF' is not a number"},
  };
  for (const BrokenCase& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      parse_two_port(c.text, c.name);
      // Reached only if nothing was thrown. It records a failure without leaving the test, so the
      // remaining rows still run.
      ADD_FAILURE() << "read";
    } catch (const FileFault& e) {
      // The std::string makes this a comparison of characters; two const char pointers would be
      // compared by address.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TwoPortFile, SaysWhenAFileCannotBeRead) {
  try {
    // Relies on this path not existing on the machine that runs the test. The message then carries
    // the path as given and no line number, since no line was read.
    read_two_port("/nonexistent/dut.s2p");
    ADD_FAILURE() << "read";
  } catch (const FileFault& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/dut.s2p: cannot be opened for reading");
  }
}

}  // namespace
}  // namespace matchchart::touchstone
