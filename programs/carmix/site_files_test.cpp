// Site files as planning tools and people write them (semicolons and decimal
// commas, quoted names, a byte-order mark, blank lines, CR line ends, units
// in headers and values), and each broken file refused at its line.
#include "programs/carmix/site_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/temporary_folder.hpp"

namespace carmix {
namespace {

// One megahertz is 10^6 Hz and so 10^9 millihertz, the whole-number unit of the fields compared
// below; 470'025'000'000 is 470.025 MHz.
constexpr std::int64_t kMHz = 1'000'000'000;  // in millihertz

class CarmixSiteFiles : public test_support::TemporaryFolderTest {
 protected:
  // Each call overwrites the same site.csv, so a test must read one file before it writes the
  // next.
  std::string write(const std::string& content) {
    const std::string path = (folder_ / "site.csv").string();
    // Binary mode keeps CR, CRLF and NUL bytes just as the case spells them. The unnamed stream
    // closes at the end of this statement, so the content is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

TEST_F(CarmixSiteFiles, TransmittersAsWritten) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<Transmitter> expected;
  };
  // Expected values are worked out in millihertz: 200 under "Bandwidth (kHz)" is 200'000'000,
  // 100000 under "frequency_kHz" is 100 MHz, and 0.1G is 100 MHz. An empty bandwidth cell, or no
  // such column, gives 0.
  const Case kCases[] = {
      {"semicolons and decimal commas, CRLF",
       "Name;Frequency;Bandwidth (kHz);Power\r\nTX 1;470,100;200;10 mW\r\nTX 2;470,2;;\r\n",
       {{"TX 1", 470'100'000'000, 200'000'000, "10 mW"}, {"TX 2", 470'200'000'000, 0, ""}}},
      {"a byte-order mark, blank lines, quotes and blanks",
       "\xEF\xBB\xBF" "name,freq,bw\n\n\"TX \"\"A\"\", left\",470.025,0\n  \n TX2 , 470.5 MHz ,\n",
       {{"TX \"A\", left", 470'025'000'000, 0, ""}, {"TX2", 470'500'000'000, 0, ""}}},
      {"a stray quote is part of the name", "name,frequency\nTX\"1,100\n", {{"TX\"1", 100 * kMHz, 0, ""}}},
      {"CR line ends", "name,frequency\rA,100\rB,101\r", {{"A", 100 * kMHz, 0, ""}, {"B", 101 * kMHz, 0, ""}}},
      {"a unit in the header", "name,frequency_kHz,bw\nA,100000,25kHz\n", {{"A", 100 * kMHz, 25'000'000, ""}}},
      // The column's unit is a frequency: a prefix alone says which.
      {"a prefix alone", "name,frequency,bw\nA,0.1G,200k\nB,470.5M,0.025M\n",
       {{"A", 100 * kMHz, 200'000'000, ""}, {"B", 470'500'000'000, 25'000'000, ""}}},
      {"the power's unit in the header, or its own", "name,frequency,Power (W)\nA,100,5\nB,101,37 dBm\n",
       {{"A", 100 * kMHz, 0, "5 W"}, {"B", 101 * kMHz, 0, "37 dBm"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<Transmitter> read = read_transmitters(write(c.content));
    // A fatal check, because the loop below indexes the expected rows by the number read.
    ASSERT_EQ(read.size(), c.expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].name, c.expected[i].name);
      EXPECT_EQ(read[i].frequency, c.expected[i].frequency);
      EXPECT_EQ(read[i].bandwidth, c.expected[i].bandwidth);
      EXPECT_EQ(read[i].power, c.expected[i].power);
    }
  }
}

TEST_F(CarmixSiteFiles, ValuesWithTheirUnitAreTakenBeyondTheRangeMeant) {
  // Of the four values only two lie outside 1 Hz to 1 THz: 435e6Hz is 435 MHz, and a bandwidth of
  // 0 is a plain carrier, not a width below the range.
  const std::string path = write("name,frequency,bw\nA,435e6Hz,1500GHz\nB,0.5Hz,0\n");
  std::vector<std::string> notes;
  const std::vector<Transmitter> read = read_transmitters(path, &notes);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].frequency, 435 * kMHz);
  EXPECT_EQ(read[0].bandwidth, 1'500'000 * kMHz);
  // Half a hertz is 500 millihertz, still a whole number, so nothing is rounded.
  EXPECT_EQ(read[1].frequency, 500);
  const std::vector<std::string> wanted = {
      path + ":2: the bandwidth 1500GHz is 1.5 THz, beyond the 1 Hz to 1 THz these programs are meant for",
      path + ":3: the frequency 0.5Hz is 500 mHz, beyond the 1 Hz to 1 THz these programs are meant for"};
  // Comparing the whole list also proves that the values within the range, and the bandwidth of 0,
  // leave no note, and that notes come in the order of the lines.
  EXPECT_EQ(notes, wanted);
}

TEST_F(CarmixSiteFiles, Receivers) {
  // Covers the short headers and the decimal comma: 99,5 is 99.5 MHz, and a width of 0,1 is 100
  // kHz, or 100'000'000 millihertz.
  const std::vector<Receiver> read = read_receivers(write("rx;f;width\nRX1;99,5;0,1\n"));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "RX1");
  EXPECT_EQ(read[0].frequency, 99'500'000'000);
  EXPECT_EQ(read[0].bandwidth, 100'000'000);
}

TEST_F(CarmixSiteFiles, BrokenFilesNameTheirLine) {
  struct Case {
    std::string content;
    std::string message;  // after the path
  };
  const Case kCases[] = {
      {std::string("name,frequency\nA,1\0\n", 20), ":2: a NUL byte; this is not a text file"},
      {"name,frequency\nA,100\n\"B,1\n", ":3: a quote is not closed"},
      {"name,frequency\n" + std::string(70000, 'x') + "\n",
       ":2: the line is longer than 65536 characters; is this a CSV file?"},
      {std::string("\xEF\x00", 2), ":1: the file starts with a byte that is not text"},
      {"\n \n", ": the file is empty; it needs a header row and a row per entry"},
      {"name,frequency\n\n", ":1: only a header row, no entries"},
      {"\nname,level\nA,1\n", ":2: no column for the frequency (headers: name, level)"},
      // A broken first entry waits until the header's columns are checked.
      {"name,level\n\"A\n", ":1: no column for the frequency (headers: name, level)"},
      {"name,frequency,bw\nA,100\nB,100,-1\n", ":3: the bandwidth must be 0 or more"},
      // A bare number far beyond the frequencies meant, in the column's unit.
      {"name,frequency\nA,100\nB,435e6\n",
       ":3: the frequency 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz"},
      {"name,frequency_kHz\nA,435e9\n",
       ":2: the frequency 435e9 is 435 THz in kHz; for 435 GHz write 435e9Hz or 435GHz"},
      {"name,frequency,bw\nA,100,25e6\n",
       ":2: the bandwidth 25e6 is 25 THz in MHz; for 25 MHz write 25e6Hz or 25MHz"},
      {"name;frequency\nA;0,0000001\n",
       ":2: the frequency 0.0000001 is 100 mHz in MHz, beyond the 1 Hz to 1 THz these programs are meant for; "
       "write it with its unit (0.0000001MHz) to compute it anyway"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const std::string path = write(c.content);
    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared in full,
    // path included.
    try {
      read_transmitters(path);
      // Without this a broken file that was read without complaint would pass. It is not fatal, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const SiteFileError& error) {
      EXPECT_EQ(std::string(error.what()), path + c.message);
    }
  }
}

}  // namespace
}  // namespace carmix
