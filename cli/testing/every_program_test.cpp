// Every program's command line on the rules the layer gives them all: a
// bare number outside the range its input is meant for is refused with the
// reading meant, inputs are echoed as the routine took them, and a sweep's
// printed inputs read back through --input give its rows bit for bit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"

namespace cli::testing {
namespace {

// PROGRAM_FOLDER comes from the build as a string literal; the tests run the built programs from
// there.
std::string program(const std::string& name) { return std::string(PROGRAM_FOLDER) + "/" + name; }

TEST(EveryProgram, ABareNumberOutsideItsMeantRangeIsRefusedWithTheReadingMeant) {
  struct RefusalCase {
    const char* program;
    std::vector<std::string> arguments;
    std::string message;
  };
  // Two kinds of refusal are covered. Where the number makes sense in the base unit, the message
  // offers that reading: 10e-9 in nH is 1e-17 H, or 0.01 fH, but as henries it is 10 nH. Where it
  // does not, the message names the range and asks for the unit: 1600e3 mm is 1600 m, and reading
  // it as metres would only take it further out.
  const RefusalCase kCases[] = {
      {"lumpcalc", {"reactance", "--l", "10e-9", "--f", "100"},
       "lumpcalc reactance: --l 10e-9 is 0.01 fH in nH; for 10 nH write 10e-9H or 10nH"},
      {"lumpcalc", {"reactance", "--l", "10", "--f", "435e6"},
       "lumpcalc reactance: --f 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz"},
      {"lumpcalc", {"resonance", "--c", "10e-12", "--f", "100"},
       "lumpcalc resonance: --c 10e-12 is 1e-08 fF in pF; for 10 pF write 10e-12F or 10pF"},
      {"tracecalc", {"microstrip", "--w", "3e-7", "--h", "1.6", "--er", "4.4"},
       "tracecalc microstrip: --w 3e-7 is 300 pm in mm; for 300 nm write 3e-7 m or 300nm"},
      {"tracecalc", {"microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--f", "2.4e9"},
       "tracecalc microstrip: --f 2.4e9 is 2.4e+06 THz in GHz; for 2.4 GHz write 2.4e9Hz or 2.4GHz"},
      {"tracecalc", {"solve", "microstrip", "--w", "3", "--h", "1600e3", "--er", "4.4"},
       "tracecalc solve microstrip: --h 1600e3 is 1600 m in mm, beyond the 1 nm to 10 m these programs are "
       "meant for; write it with its unit (1600e3mm) to compute it anyway"},
      {"lossnet", {"--z1", "1e13", "--z2", "50"},
       "lossnet: --z1 1e13 is 10 Tohm in ohms, beyond the 1 uohm to 1 Tohm these programs are meant for; write "
       "it with its unit (1e13ohms) to compute it anyway"},
      {"qpoint", {"--vcc", "12e6", "--vbe", "0.7", "--bb", "100", "--brf", "50", "--r1", "10k", "--r2", "2k", "--r3", "100"},
       "qpoint: --vcc 12e6 is 12 MV in V, beyond the 1 uV to 1 MV these programs are meant for; write it with "
       "its unit (12e6V) to compute it anyway"},
      {"twotone", {"cascade", "--stage", "LNA,18,1.2", "--bandwidth", "1e13"},
       "twotone cascade: --bandwidth 1e13 is 10 THz in Hz, beyond the 1 Hz to 1 THz these programs are meant "
       "for; write it with its unit (1e13Hz) to compute it anyway"},
      {"carmix", {"--window", "449:451", "--carriers", "435e6,436", "--order", "3"},
       "carmix: --carriers: FA 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz"},
      {"matchchart", {"fit", "--point", "435:50,0", "--network", "series-L,shunt-C", "--l-max", "100e-12"},
       "matchchart fit: --l-max 100e-12 is 0.1 fH in uH; for 100 pH write 100e-12H or 100pH"},
      {"matchchart", {"fit", "--load", "antenna.s1p", "--at", "435e6", "--network", "series-L"},
       "matchchart fit: --at 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz"},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.message);
    // The newline ends the message, and the hint to the help must follow it. The check takes the
    // command for that hint from the text before the first ':', so each message has to start with
    // program and command.
    expect_usage_error(program(c.program), c.arguments, c.message + "\n");
  }
}

TEST(EveryProgram, AValueWithItsUnitOutsideItsMeantRangeIsComputedWithANote) {
  ProgramRun run = run_program(program("lumpcalc"), {"reactance", "--l", "10nH", "--f", "2THz", "--json"});
  // An assertion, not an expectation: after a failed run there may be no JSON for the next line to
  // parse.
  ASSERT_EQ(run.status, 0) << run.err;
  // The output is an array of rows even for a single case, hence the [0]. The ratio checked at the
  // end makes the tolerance relative, which suits a reactance of about 125664 ohms.
  nlohmann::json row = nlohmann::json::parse(run.out)[0];
  EXPECT_EQ(row["note"], "--f is 2 THz, beyond the 1 Hz to 1 THz these programs are meant for");
  // 2 pi 2e12 Hz 10 nH, within the dialogue's 32-bit constants.
  EXPECT_NEAR(row["Z_ohm"].get<double>() / (2 * 3.14159265358979 * 2e12 * 10e-9), 1.0, 1e-5);
}

TEST(EveryProgram, InputsAreEchoedAsTheRoutineTookThem) {
  // The default microstrip model computes in double: the input's digits.
  ProgramRun hj = run_program(program("tracecalc"), {"microstrip", "--w", "3.0000001234", "--h", "1.6", "--er", "4.4", "--json"});
  ASSERT_EQ(hj.status, 0) << hj.err;
  // Exact equality is meant: a pass through float would give about 3.00000024, and printing too
  // few digits would fail as well.
  EXPECT_EQ(nlohmann::json::parse(hj.out)[0]["W_mm"], 3.0000001234);
  // The dialogue's model computes with the float.
  ProgramRun classic = run_program(program("tracecalc"), {"microstrip", "--w", "3.0000001234", "--h", "1.6", "--er",
                                                          "4.4", "--model", "classic", "--csv"});
  ASSERT_EQ(classic.status, 0) << classic.err;
  // Compared as text to pin the digits printed. Floats near 3 lie about 2.4e-7 apart, so
  // 3.0000001234 becomes 3.00000024, for which 3.0000002 is the shortest text that reads back to
  // the same float.
  EXPECT_EQ((*read_csv_objects(classic.out))[0]["W_mm"], "3.0000002");
  ProgramRun lossnet = run_program(program("lossnet"), {"--z1", "75.00000001", "--z2", "50", "--loss", "10", "--json"});
  ASSERT_EQ(lossnet.status, 0) << lossnet.err;
  // Near 75 floats lie about 7.6e-6 apart, so the final 1 survives only if the value stays a
  // double throughout.
  EXPECT_EQ(nlohmann::json::parse(lossnet.out)[0]["Z1_ohm"], 75.00000001);
  // lumpcalc's routines are the dialogue's, in 32 bits.
  ProgramRun lumpcalc = run_program(program("lumpcalc"), {"reactance", "--l", "100.00000001", "--f", "100", "--csv"});
  // The same spacing applies at 100, so here the extra 0.00000001 has to vanish from the echoed
  // input.
  EXPECT_EQ((*read_csv_objects(lumpcalc.out))[0]["L_nH"], "100");
}

TEST(EveryProgram, ASweepsPrintedInputsReadBackGiveItsRowsBitForBit) {
  // 0.1:2:0.1 once gave 1.5000000000000002 as its 15th value, printed 1.5.
  ProgramRun sweep = run_program(program("tracecalc"), {"microstrip", "--w", "1:3:0.01", "--h", "0.1:2:0.1", "--er",
                                                        "4.4", "--t", "0.035", "--f", "2.4", "--csv"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  std::optional<std::vector<CsvRecord>> swept = read_csv(sweep.out);
  ASSERT_TRUE(swept);
  // One header, then 201 widths (1 to 3 by 0.01) times 20 heights (0.1 to 2 by 0.1), 4020 rows in
  // all.
  ASSERT_EQ(swept->size(), 1u + 201u * 20u);
  const CsvRecord& header = swept->front();
  ASSERT_EQ(header[0], "W_mm");
  ASSERT_EQ(header[1], "H_mm");
  // The input file is headed by option names, not by the output's W_mm and H_mm. The cells are
  // copied as printed, without being parsed here, so the comparison rests on the program's own
  // digits. The options that are not swept go on the second command line.
  std::string file = "w,h\n";
  for (std::size_t r = 1; r < swept->size(); ++r) file += (*swept)[r][0] + "," + (*swept)[r][1] + "\n";
  ProgramRun batch = run_program(program("tracecalc"),
                                 {"microstrip", "--input", "-", "--er", "4.4", "--t", "0.035", "--f", "2.4", "--csv"}, file);
  ASSERT_EQ(batch.status, 0) << batch.err;
  std::optional<std::vector<CsvRecord>> read = read_csv(batch.out);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), swept->size());
  ASSERT_EQ(read->front()[0], "line");
  // Differences are counted so that a failure reports one number instead of thousands of rows.
  int differing = 0;
  for (std::size_t r = 0; r < swept->size(); ++r) {
    const CsvRecord& a = (*swept)[r];
    // Batch output has the extra "line" column in front; it is dropped before comparing. The loop
    // starts at record 0, so the remaining headers have to match too.
    const CsvRecord b((*read)[r].begin() + 1, (*read)[r].end());
    if (a != b) ++differing;
  }
  EXPECT_EQ(differing, 0);
  // The width varies slowest, so records 1 to 20 hold the first width with each height in turn.
  // Record 15 is the 15th height, 0.1 + 14 × 0.1 = 1.5.
  EXPECT_EQ((*swept)[15][1], "1.5");
}

/// Every key of every object in a JSON document, however deep.
void collect_keys(const nlohmann::json& value, std::set<std::string>& keys) {
  // Numbers, strings and null match neither branch and end the recursion. Keys from different
  // depths land in one set, so it does not tell which object held a name.
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      keys.insert(it.key());
      collect_keys(it.value(), keys);
    }
  } else if (value.is_array()) {
    for (const nlohmann::json& item : value) collect_keys(item, keys);
  }
}

TEST(EveryProgram, TheReadmesExampleKeysAreKeysTheProgramsWrite) {
  std::ifstream file(README_PATH);
  ASSERT_TRUE(file) << README_PATH;
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  // The passage is located by its literal words, from this heading up to "A script". Rewording
  // either in the README stops the test at the assertions rather than letting it check nothing.
  const std::size_t start = readme.find("**In CSV and JSON every field");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("A script", start);
  ASSERT_NE(end, std::string::npos);
  std::vector<std::string> named;
  // Walks the backticks in pairs: `at` is the opening one and `close` its partner. Setting `at` to
  // `close` makes the next search start behind the pair, so the text between two quoted names is
  // not taken for a name. When no backtick is left, npos is larger than `end` and the loop stops.
  for (std::size_t at = readme.find('`', start); at < end; at = readme.find('`', at + 1)) {
    const std::size_t close = readme.find('`', at + 1);
    const std::string key = readme.substr(at + 1, close - at - 1);
    // A quoted word containing '<' is not looked up as a literal key.
    if (key.find('<') == std::string::npos) named.push_back(key);
    at = close;
  }
  // Without a minimum, a passage that yielded no names would let the last loop pass with nothing
  // checked.
  ASSERT_GE(named.size(), 15u);

  // No single run writes all the keys, so the runs are chosen to cover them together. The 2THz,
  // for instance, lies beyond the meant range and so brings in the "note" field.
  const std::vector<std::pair<std::string, std::vector<std::string>>> kRuns = {
      {"lumpcalc", {"reactance", "--l", "100n", "--f", "2THz", "--q", "50"}},
      {"lumpcalc", {"resonance", "--f", "100", "--c", "10p"}},
      {"tracecalc", {"microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--t", "35um", "--f", "2.4", "--tand",
                     "0.02", "--len", "10", "--rho", "1.72e-8"}},
      {"tracecalc", {"solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--accuracy", "1%"}},
      {"lossnet", {"--z1", "50", "--z2", "50", "--loss", "6"}},
      {"qpoint", {"--vcc", "12", "--vbe", "0.7", "--bb", "100", "--brf", "50", "--r1", "10k", "--r2", "2k", "--r3", "100"}},
      {"twotone", {"--gain", "20", "--products-down", "60", "--tone-level", "0", "--required-level", "5"}},
      {"matchchart", {"fit", "--point", "435:20,10", "--network", "series-L,shunt-C"}},
  };
  std::set<std::string> written;
  for (const auto& [name, arguments] : kRuns) {
    std::vector<std::string> with_json = arguments;
    with_json.push_back("--json");
    ProgramRun run = run_program(program(name), with_json);
    // Status 1 is accepted beside 0, but the run must still have written JSON, which is parsed
    // next. A usage error, status 2, stops the test.
    ASSERT_LE(run.status, 1) << name << ": " << run.err;
    collect_keys(nlohmann::json::parse(run.out), written);
  }
  // Checked in one direction only: a key the programs write but the README leaves out is no
  // failure.
  for (const std::string& key : named) EXPECT_TRUE(written.count(key)) << key << " is named in the README";
}

// A file that cannot be opened gives an empty string, so a picture that was not written shows up
// below as zero panels.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The search moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EveryProgram, APlotOfEachProgramsPicture) {
  // File names are joined directly to the folder, which relies on TempDir() ending in a separator.
  const std::string folder = ::testing::TempDir();
  const std::string svg = folder + "every_program_plot.svg";
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a program reads them.
    std::ofstream(folder + "plot_tx.csv") << "name,frequency\nTX1,450\nTX2,450.5\n";
    std::ofstream(folder + "plot_rx.csv") << "name,frequency,bandwidth (kHz)\nRX1,449.5,200\nRX2,451,200\n";
  }
  struct PlotCase {
    const char* program;
    std::vector<std::string> arguments;
    std::size_t panels;
    std::string holds;
  };
  // Inputs get no panel, so the counts are those of the numeric outputs: reactance is given L and
  // F and leaves one. The last member is matched from '>' to "</text>", so it has to be the whole
  // text of an element. Adding a numeric output field to one of the swept cases changes its count.
  const PlotCase kCases[] = {
      {"lumpcalc", {"reactance", "--l", "100n", "--f", "10:100:10"}, 1, ">F (MHz)</text>"},
      {"lossnet", {"--z1", "50", "--z2", "75", "--loss", "6:20:2"}, 7, ">L (dB)</text>"},  // Lmin, R1..R3, Zin, Zout, loss
      {"qpoint", {"--vcc", "12", "--vbe", "0.7", "--bb", "100", "--brf", "10:100:10", "--r1", "10k", "--r2", "2k",
                  "--r3", "100"}, 5, ">Vce (V)</text>"},
      {"tracecalc", {"microstrip", "--w", "1:3:0.5", "--h", "1.6", "--er", "4.4"}, 4, ">Zo (ohms)</text>"},  // Zo, Yo, eff, bound
      {"twotone", {"cascade", "--stage", "LNA,18,1.2,5", "--stage", "mixer,-7,10,10"}, 3, ">mixer</text>"},
      {"carmix", {"site", "--tx", folder + "plot_tx.csv", "--rx", folder + "plot_rx.csv"}, 1, ">RX2</text>"},
  };
  for (const PlotCase& c : kCases) {
    SCOPED_TRACE(c.program);
    // The cases share one path, so the previous picture is removed first; otherwise it could pass
    // for that of a program that wrote none.
    std::remove(svg.c_str());
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--plot", svg});
    ProgramRun run = run_program(program(c.program), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty());  // the rows come as well
    const std::string text = file_text(svg);
    EXPECT_EQ(occurrences(text, "<g class=\"panel\""), c.panels) << text.substr(0, 300);
    EXPECT_NE(text.find(c.holds), std::string::npos) << c.holds;
  }
  std::remove(svg.c_str());
}

// Counts line ends, so a last line without '\n' is not included.
std::size_t line_count(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(EveryProgram, TopLevelHelpFitsOneScreen) {
  for (const char* name : {"matchchart", "tracecalc", "carmix", "lumpcalc", "lossnet", "twotone", "qpoint"}) {
    SCOPED_TRACE(name);
    ProgramRun help = run_program(program(name), {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_LT(line_count(help.out), 40u) << help.out;
  }
}

TEST(EveryProgram, AProgramsHelpListsEachCommandInOneLineAndACommandsHelpHoldsItsParagraph) {
  struct ListCase {
    const char* program;
    std::vector<std::string> commands;
    std::string paragraph;  // in the command's help, not in the program's
  };
  const ListCase kCases[] = {
      {"tracecalc", {"coplanar", "stripline", "microstrip", "cpw", "solve", "substrates"}, "Hammerstad and Jensen"},
      {"lumpcalc", {"reactance", "resonance", "loss", "series-to-parallel", "parallel-to-series"}, "give two of F"},
  };
  for (const ListCase& c : kCases) {
    SCOPED_TRACE(c.program);
    ProgramRun top = run_program(program(c.program), {"--help"});
    ASSERT_EQ(top.status, 0);
    // The program's own help must stay free of the long explanation; the last check of this loop
    // looks for it in the command's help instead.
    EXPECT_EQ(top.out.find(c.paragraph), std::string::npos) << top.out;
    EXPECT_NE(top.out.find("Every command takes --input FILE.csv (one case a row), --csv, --json and\n--help."),
              std::string::npos)
        << top.out;
    // The search text begins with a line end and two spaces and closes with a space, so a command
    // mentioned in prose, or a longer name that starts the same, is not taken for its entry.
    for (const std::string& command : c.commands) {
      // "  name   its line", and the next line is another command's, blank or a heading.
      const std::size_t at = top.out.find("\n  " + command + " ");
      ASSERT_NE(at, std::string::npos) << command << "\n" << top.out;
      // `at` is the line end before the entry, so the search starts one further on to find the
      // entry's own end.
      const std::size_t end = top.out.find('\n', at + 1);
      const char next = top.out[end + 1];
      // In the line that follows, a third character other than a space means a new entry at the
      // two-space indent; deeper indentation would be this entry running on. The cast is needed
      // because isupper is undefined for negative char values.
      EXPECT_TRUE(next == '\n' || (next == ' ' && top.out[end + 3] != ' ') || std::isupper(static_cast<unsigned char>(next)))
          << command << " takes more than a line:\n" << top.out;
    }
    // Picks the command whose help holds the paragraph by its place in the list: microstrip at 2
    // for tracecalc, reactance at 0 for lumpcalc. Reordering the lists breaks this. The
    // std::string makes the comparison one of text, not of pointers.
    ProgramRun own = run_program(program(c.program), {c.commands[c.program == std::string("tracecalc") ? 2 : 0], "--help"});
    EXPECT_NE(own.out.find(c.paragraph), std::string::npos) << own.out;
  }
}

}  // namespace
}  // namespace cli::testing
