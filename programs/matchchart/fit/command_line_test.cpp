// matchchart's command line run as a user runs it. Expected figures are
// worked by hand (in double precision, with the exact pi): 25 + j15 ohms at
// 435 MHz matched by series L then shunt C needs XL = 10 ohms and B = 0.02 S,
// L = 3.65873 nH and C = 7.31747 pF; with E24 parts, 3.6 nH and 7.5 pF give
// VSWR 1.02603, and with QL = 100, QC = 300 the impedance 49.4730 - j1.41621
// ohms, VSWR 1.03085 and a loss of 0.0317773 dB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"
#include "programs/matchchart/record_check.hpp"
#include "tests/temporary_folder.hpp"

namespace {

using Json = nlohmann::ordered_json;

// PROGRAM_PATH is supplied by the build, so the tests run a built program as a separate process. A
// call takes the arguments and, where a test needs it, the text for standard input; it gives back
// the exit status and the two output streams. The symlink test calls this one object from fifteen
// threads at once, so a call must not depend on state kept in it.
const cli::testing::ProgramUnderTest matchchart{PROGRAM_PATH};

// Gives a path and creates nothing. The tests share one folder, so a file name used in two of them
// would let one test overwrite or remove the other's file.
std::filesystem::path scratch(const std::string& name) {
  return test_support::program_folder() / name;
}

// Returns the path as a string, ready to go into an argument list. An existing file of the same
// name is overwritten.
std::string write_file(const std::string& name, const std::string& text) {
  std::filesystem::path path = scratch(name);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. A program started afterwards therefore reads the complete text; with a named stream,
  // part of it could still be in the buffer.
  std::ofstream(path) << text;
  return path.string();
}

// Sections are listed from the load toward the source. The series L raises 25 + j15 to 25 + j25
// ohms, whose admittance is 0.02 - j0.02 S; the shunt C adds j0.02 S and leaves 0.02 S, which is
// 50 ohms. Changing the point or the network invalidates the figures expected below.
const std::vector<std::string> kHandFit = {"fit", "--point", "435:25,15", "--network", "series-L,shunt-C"};

// Takes the base list by value, so kHandFit stays as it is for the next test. The extra arguments
// go at the end, which lets a test add a second --point to the one already there.
std::vector<std::string> with(std::vector<std::string> arguments, std::initializer_list<std::string> more) {
  arguments.insert(arguments.end(), more);
  return arguments;
}

TEST(MatchchartCommandLine, FitsTheHandCalculatedLNetwork) {
  auto run = matchchart(with(kHandFit, {"--json", "--series", "E24", "--q-l", "100", "--q-c", "300"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Json answer = Json::parse(run.out);
  // No --z0 is given, so this also pins the default reference of 50 ohms.
  EXPECT_EQ(answer["Z0_ohm"], 50);
  ASSERT_EQ(answer["network"].size(), 2u);
  EXPECT_EQ(answer["network"][0]["section"], "series-L");
  // L is reported in microhenries. The values come from a numerical fit, so they are held to 2e-4
  // of themselves, here about 0.0007 nH, and not to exact equality.
  EXPECT_NEAR(answer["network"][0]["L_uH"].get<double>(), 0.00365873, 0.00365873 * 2e-4);
  EXPECT_EQ(answer["network"][1]["section"], "shunt-C");
  EXPECT_NEAR(answer["network"][1]["C_pF"].get<double>(), 7.31747, 7.31747 * 2e-4);
  ASSERT_EQ(answer["points"].size(), 1u);
  EXPECT_EQ(answer["points"][0]["F_MHz"], 435);
  EXPECT_NEAR(answer["points"][0]["R_ohm"].get<double>(), 50, 0.05);
  EXPECT_NEAR(answer["points"][0]["X_ohm"].get<double>(), 0, 0.05);
  // 50.05 ohms against 50 is a VSWR of 1.001, so this limit is in step with the 0.05 ohm
  // tolerances above. With R and X both off by 0.05 the VSWR would be about 1.0014, so it also
  // rules out that corner.
  EXPECT_LT(answer["worst_vswr"].get<double>(), 1.001);

  const Json& standard = answer["standard"];
  EXPECT_EQ(standard["series"], "E24");
  // Standard values are short decimals, so these are compared exactly: 3.65873 nH lies between the
  // E24 values 3.6 and 3.9, and 7.31747 pF between 6.8 and 7.5. An error from scaling, such as
  // 0.0036000000000000003, would fail.
  EXPECT_EQ(standard["network"][0]["L_uH"].get<double>(), 0.0036);
  EXPECT_EQ(standard["network"][1]["C_pF"].get<double>(), 7.5);
  // Once the parts are fixed at 3.6 nH and 7.5 pF the VSWR no longer depends on how closely the
  // fit converged, so the tolerance can be much tighter than for the fitted values.
  EXPECT_NEAR(standard["worst_vswr"].get<double>(), 1.026033, 2e-5);

  const Json& lossy = answer["lossy"];
  EXPECT_EQ(lossy["QL"], 100);
  EXPECT_EQ(lossy["QC"], 300);
  // The lossy figures are for the E24 parts, not the fitted ones. At 435 MHz, 3.6 nH is 9.8395
  // ohms, so QL = 100 puts 0.098395 ohms in series; 7.5 pF is 0.020499 S, so QC = 300 puts
  // 6.833e-5 S in parallel.
  EXPECT_NEAR(lossy["points"][0]["R_ohm"].get<double>(), 49.47298, 1e-3);
  EXPECT_NEAR(lossy["points"][0]["X_ohm"].get<double>(), -1.416208, 1e-3);
  EXPECT_NEAR(lossy["worst_vswr"].get<double>(), 1.030847, 2e-5);
  // The inductor loses 10 log10(25.0984 / 25) = 0.01706 dB and the capacitor's conductance adds
  // 0.01472 dB, together 0.03178 dB. This is power lost in the parts and leaves out the mismatch.
  EXPECT_NEAR(lossy["worst_loss_dB"].get<double>(), 0.0317773, 1e-6);
}

TEST(MatchchartCommandLine, TableAndCsvOfTheSameFit) {
  auto table = matchchart(with(kHandFit, {"--series", "E24"}));
  ASSERT_EQ(table.status, 0) << table.err;
  // Matching the printed text asks more than the JSON tolerance does: six digits of L must come
  // out right, and five of C in the next check. A change to the fit that shifts the last digits
  // can fail here while the JSON test still passes.
  EXPECT_NE(table.out.find("series-L  L = 0.00365873 uH = 3.65873 nH"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("shunt-C  C = 7.3174"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("E24 standard parts"), std::string::npos);
  EXPECT_NE(table.out.find("L = 0.0036 uH = 3.6 nH"), std::string::npos);
  EXPECT_NE(table.out.find("worst VSWR 1.02603"), std::string::npos);

  // The second --point joins the one in kHandFit, so the network is now fitted to two loads and
  // its values differ from the hand-worked ones. Hence this part checks rows and columns, not
  // figures.
  auto csv = matchchart(with(kHandFit, {"--point", "470:30,-5", "--csv", "--series", "E24"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto rows = cli::testing::read_csv_objects(csv.out);
  ASSERT_TRUE(rows);
  // Has to be an ASSERT, since the lines below index rows 0 and 1.
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].at("F_MHz"), "435");
  EXPECT_EQ((*rows)[1].at("F_MHz"), "470");
  // The digit in L1_uH and C2_pF is the section's place in the network, counted from the load.
  // Columns for the standard parts repeat the name with the series in front.
  for (const char* column : {"L1_uH", "C2_pF", "R_ohm", "X_ohm", "VSWR", "E24 L1_uH", "E24 C2_pF", "E24 VSWR"})
    EXPECT_TRUE((*rows)[0].count(column)) << column;
  EXPECT_EQ((*rows)[0].at("L1_uH"), (*rows)[1].at("L1_uH"));  // one network for every point
}

TEST(MatchchartCommandLine, RepeatedRunsGiveTheSameOutput) {
  // The option line gives frequencies in MHz and impedances as real and imaginary parts,
  // normalised to 1 ohm, so the numbers are plain ohms: the load at 400 MHz is 20 - j30.
  std::string file = write_file("repeat.s1p", "# MHz Z RI R 1\n400 20 -30\n420 25 -5\n440 35 20\n460 60 35\n");
  // Seven points are asked of a file holding four frequencies, and three sections are fitted to
  // them. No exact match is to be expected here, so a search that started differently on each run
  // could settle on other digits.
  std::vector<std::string> arguments = {"fit", "--load", file, "--points", "7", "--network",
                                        "shunt-L,series-C,shunt-C", "--series", "E12"};
  auto first = matchchart(arguments);
  auto second = matchchart(arguments);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
}

TEST(MatchchartCommandLine, DrawsTheChartAsSvgAndPng) {
  for (const char* name : {"fit_chart.svg", "fit_chart.png"}) {
    SCOPED_TRACE(name);
    std::filesystem::path path = scratch(name);
    // A chart left by an earlier run would satisfy the checks below even if this run wrote
    // nothing.
    std::filesystem::remove(path);
    auto run = matchchart(with(kHandFit, {"--plot", path.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    // Binary mode keeps the bytes as written; text mode may translate line ends on some platforms
    // and spoil the PNG offsets.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (path.extension() == ".svg") {
      EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
      // The label carries the fitted 3.65873 nH, which ties the drawing to the same fit as the
      // table.
      EXPECT_NE(bytes.find("after series-L 3.65873 nH"), std::string::npos);
    } else {
      // A PNG opens with an 8-byte signature, then a 4-byte chunk length, a 4-byte type, and the
      // width and height in 4 bytes each, which ends at byte 24. This check keeps the reads below
      // inside the string.
      ASSERT_GT(bytes.size(), 24u);
      // Byte 0 of the signature is 0x89, so the letters begin at byte 1.
      EXPECT_EQ(bytes.substr(1, 3), "PNG");
      // IHDR: width and height, big-endian, from byte 16.
      auto word = [&](std::size_t at) {
        // Each byte goes through unsigned char because plain char may be signed. 1200 is 0x04B0,
        // and a signed 0xB0 would be sign-extended to a negative number and spoil the sum: the
        // correct one is 4 * 256 + 176.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
      };
      EXPECT_EQ(word(16), 1200);
      EXPECT_EQ(word(20), 1200);
    }
    std::filesystem::remove(path);
  }
}

// The chart's file is replaced whole: a symlink planted where a fixed
// temporary name would be, or at the name itself, is not written through,
// and fifteen runs at once with one --plot name each succeed and leave one
// complete PNG; a folder that cannot be written says why.
TEST(MatchchartCommandLine, PlotFilesAreReplacedWholeAndNeverThroughASymlink) {
  namespace fs = std::filesystem;
  fs::path dir = scratch("plot_files");
  // create_symlink throws if the name already exists, and the file count further down needs a
  // folder with nothing left over.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, dir / "chart.svg.partial");
  fs::create_symlink(victim, dir / "chart.svg");
  auto planted = matchchart(with(kHandFit, {"--plot", (dir / "chart.svg").string()}));
  ASSERT_EQ(planted.status, 0) << planted.err;
  // Both planted links lead to this file, so its unchanged text shows that neither was written
  // through.
  std::ifstream kept(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "keep me");
  // The two checks are not the same: is_symlink looks at the name itself, while is_regular_file
  // follows links and would also hold for a link still pointing at victim.
  EXPECT_FALSE(fs::is_symlink(dir / "chart.svg"));
  EXPECT_TRUE(fs::is_regular_file(dir / "chart.svg"));

  const std::string png = (dir / "chart.png").string();
  // Sized before the threads start and not resized afterwards, so the references they hold stay
  // valid. Each thread writes its own element, which needs no lock.
  std::vector<cli::testing::ProgramRun> runs(15);
  std::vector<std::thread> threads;
  // Capturing run by reference binds to the vector element, not to the loop variable, so it is
  // still good after the loop has moved on.
  for (auto& run : runs) threads.emplace_back([&run, &png] { run = matchchart(with(kHandFit, {"--plot", png})); });
  // The results may be read only after the joins; before that the threads can still be writing
  // them.
  for (std::thread& t : threads) t.join();
  for (const auto& run : runs) EXPECT_EQ(run.status, 0) << run.err;
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The closing IEND chunk has no data: 4 bytes of length, 4 of type and 4 of checksum. Its type
  // therefore starts 8 bytes from the end.
  EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");  // the last chunk is there: the file is whole
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    ++files;
    (void)entry;
  }
  EXPECT_EQ(files, 4u);  // victim, chart.svg.partial, chart.svg, chart.png: no temporary left

  // Here victim, a regular file, stands where a folder is needed. That fails even for a user whose
  // rights override folder permissions. The exit status is 1, unlike the 2 that usage errors give.
  auto nowhere = matchchart(with(kHandFit, {"--plot", (dir / "victim" / "chart.svg").string()}));
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "matchchart fit: " + (dir / "victim" / "chart.svg").string() +
                             ": the chart cannot be written (Not a directory)\n");
  fs::remove_all(dir);
}

// --design types the record's last design in: the frames are those of the
// same design typed by hand; a record that cannot be read starts nothing.
TEST(MatchchartCommandLine, ADesignRecordIsTypedInAsByHand) {
  // One entry, closed by its check line, as a run that wrote it in one piece.
  const std::string design =
      "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS\n"
      "LOAD FROM FILE antenna.s1p, TYPED AS: 435 25.5,15; 470 30,-5.25\n"
      "LOAD\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n"
      "      435.000          25.500          15.000\n"
      "      470.000          30.000          -5.250\n"
      "SECTION 1 KEPT: SERIES INDUCTOR, L = .05 UH\n"
      "SECTION 2 KEPT: SHUNT CAPACITOR, C = 7.5 PF\n"
      "END OF DESIGN, 2 SECTIONS KEPT\n";
  // The check line is computed from the entry's text, so the text must be complete first; an edit
  // to design is carried into it automatically.
  const std::string record = write_file("design.log", design + matchchart::check_line(design, "1", 1));
  // These three lines are also the last three of the hand-typed input below. The 50 ohms, both
  // loads and the two part values are left to the record.
  auto replayed = matchchart({"--design", record}, "1\n14\nN\n");
  auto by_hand = matchchart({}, "1\n50\n2\n435\n25.5,15\n470\n30,-5.25\nY\nN\n2\n.05\n1\n6\n7.5\n1\n14\nN\n");
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "");
  // The whole dialogue is compared, so numbers must be entered in the recorded form: .05 and
  // 25.5,15, not the padded 25.500 of the table.
  EXPECT_EQ(replayed.out, by_hand.out);
  // Equal outputs alone would not show how far the dialogue got. This prompt with its answer
  // proves that the second section was reached and that replayed answers appear in the output.
  EXPECT_NE(replayed.out.find("WHAT IS VALUE OF C (IN PF)? 7.5"), std::string::npos);

  // A file that cannot be read is a usage error, as every program's is.
  auto missing = matchchart({"--design", scratch("none.log").string()}, "1\n");
  EXPECT_EQ(missing.status, 2);
  // An answer was waiting on standard input, yet nothing may be printed: the record is read before
  // the dialogue begins.
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "matchchart: " + scratch("none.log").string() +
                             ": cannot be opened for reading\nRun 'matchchart --help' for the options and an example.\n");
}

TEST(MatchchartCommandLine, HelpAndVersion) {
  auto help = matchchart({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--load"), std::string::npos);
  EXPECT_NE(help.out.find("matchchart fit --help"), std::string::npos);
  auto fit_help = matchchart({"fit", "--help"});
  EXPECT_EQ(fit_help.status, 0);
  EXPECT_NE(fit_help.out.find("series-tank"), std::string::npos);
  EXPECT_NE(fit_help.out.find("Example"), std::string::npos);
  auto version = matchchart({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 matches only at the start, so this tests a prefix and leaves the version
  // number free to change.
  EXPECT_EQ(version.out.rfind("matchchart (rfkit) ", 0), 0u);
}

// The help offers what each form takes: the dialogue form no --csv or
// --json, fit one JSON object; and every example of fit's help runs as
// written, on a file like the one it names (61 frequencies, 400 to 460 MHz).
TEST(MatchchartCommandLine, HelpOffersWhatEachFormTakesAndItsExamplesRun) {
  auto help = matchchart({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("--csv"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("--json"), std::string::npos);
  EXPECT_EQ(help.out.find("--input"), std::string::npos);
  EXPECT_NE(help.out.find("--design"), std::string::npos);
  auto fit_help = matchchart({"fit", "--help"});
  ASSERT_EQ(fit_help.status, 0);
  EXPECT_NE(fit_help.out.find("write one JSON object"), std::string::npos) << fit_help.out;
  EXPECT_EQ(fit_help.out.find("JSON array"), std::string::npos);

  std::string antenna = "# MHz Z RI R 1\n";
  // The resistance stays at 25 ohms while the reactance climbs from 14 to 14 + 0.05 * 60 = 17
  // ohms, giving the examples a load that varies gently across the band.
  for (int k = 0; k <= 60; ++k) antenna += std::to_string(400 + k) + " 25 " + std::to_string(14 + 0.05 * k) + "\n";
  const std::string file = write_file("help_examples_antenna.s1p", antenna);
  const std::string chart = scratch("chart.svg").string();
  // If the heading were missing, find would return npos and substr would throw, which fails the
  // test.
  std::istringstream lines(fit_help.out.substr(fit_help.out.find("Examples:")));
  int examples = 0;
  for (std::string line; std::getline(lines, line);) {
    // The two-space indent and the command name pick out the examples; other help lines are passed
    // over.
    if (line.rfind("  matchchart fit ", 0) != 0) continue;
    SCOPED_TRACE(line);
    // Drops the indent and the program name but keeps "fit" as the first argument.
    std::istringstream words(line.substr(std::string("  matchchart ").size()));
    std::vector<std::string> arguments;
    // Words are split at white space with no shell rules, so an example that used quotes would not
    // be run as a user would type it. The two file names are swapped for paths in the scratch
    // folder.
    for (std::string word; words >> word;) arguments.push_back(word == "antenna.s1p" ? file : word == "chart.svg" ? chart : word);
    auto run = matchchart(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ++examples;
  }
  // Without the count, a change of layout that hid the examples from the prefix test would let the
  // loop pass having run nothing. Adding an example to the help means changing this number.
  EXPECT_EQ(examples, 3);
  EXPECT_TRUE(std::filesystem::exists(chart));
  std::filesystem::remove(chart);
}

// --len-max takes a bare number in inches, as the dialogue does, or a
// length with its unit: 100 mm is 100 / 25.4 inches exactly.
TEST(MatchchartCommandLine, TheLongestLineTakesItsUnit) {
  const std::vector<std::string> stub = {"fit", "--point", "435:25,15", "--network", "shunt-line", "--stub", "open", "--json"};
  auto millimetres = matchchart(with(stub, {"--len-max", "100mm"}));
  // 100 / 25.4 written to double precision, so both runs should work from the same limit and print
  // the same text. Only their agreement is checked, not a particular status.
  auto inches = matchchart(with(stub, {"--len-max", "3.937007874015748"}));
  ASSERT_EQ(millimetres.status, inches.status) << millimetres.err;
  EXPECT_EQ(millimetres.err, inches.err);
  EXPECT_EQ(millimetres.out, inches.out);
  // The unit may follow a space when both are one argument. 3.937 is a rounded value, so just the
  // status is compared.
  EXPECT_EQ(matchchart(with(stub, {"--len-max", "3.937 in"})).status, inches.status);
  for (const char* bad : {"1.6m", "-1", "0", "100pF"}) {
    SCOPED_TRACE(bad);
    auto run = matchchart(with(stub, {"--len-max", bad}));
    EXPECT_EQ(run.status, 2);
    // Checks the start of the message, which must repeat the value as typed; the reason after the
    // colon is left open.
    EXPECT_EQ(run.err.rfind(std::string("matchchart fit: --len-max ") + bad + ": ", 0), 0u) << run.err;
  }
}

TEST(MatchchartCommandLine, UsageErrorsExitTwoWithOneMessage) {
  struct Case {
    std::vector<std::string> arguments;
    // The expected text ends with its newline, so it stands for a complete line.
    std::string message;
  };
  // Most cases spoil one thing in an otherwise plausible command. For the frequencies, 435e6 read
  // in MHz is 4.35e14 Hz, or 435 THz, and 1e-7 MHz is 0.1 Hz, or 100 mHz. The test writes neither
  // x.s1p nor MATCHCHART.LOG, yet the messages expected there are about the options, so options
  // must be checked before a file is opened.
  const Case kCases[] = {
      {{"fit", "--point", "435:25,15", "--network", "series-X"},
       "matchchart fit: --network: 'series-X' is not a section; the sections are series-C, series-L, series-LC, "
       "series-tank, series-line, shunt-C, shunt-L, shunt-LC, shunt-tank, shunt-line, transformer, series-R, shunt-R\n"},
      {{"fit", "--network", "series-L"}, "matchchart fit: give the load with --load FILE or with --point F:R,X (once per frequency)\n"},
      {{"fit", "--point", "435:25", "--network", "series-L"},
       "matchchart fit: --point 435:25: a point is F:R,X (MHz and ohms), as in --point 435:25,15\n"},
      {{"fit", "--point", "435pF:25,15", "--network", "series-L"}, ""},
      // A bare frequency far beyond the range meant, with the reading meant.
      {{"fit", "--point", "435e6:50,0", "--network", "series-L"},
       "matchchart fit: --point 435e6:50,0: the frequency 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or "
       "435MHz\n"},
      {{"fit", "--point", "1e-7:50,0", "--network", "series-L"},
       "matchchart fit: --point 1e-7:50,0: the frequency 1e-7 is 100 mHz in MHz, beyond the 1 Hz to 1 THz these "
       "programs are meant for; write it with its unit (1e-7MHz) to compute it anyway\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L,series-L,series-L,series-L,series-L"},
       "matchchart fit: --network takes 1 to 4 sections, listed from the load toward the source\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--series", "E6"},
       "matchchart fit: --series takes E12, E24, E48 or E96, not 'E6'\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--plot", "chart.pdf"},
       "matchchart fit: --plot writes FILE.svg or FILE.png, not 'chart.pdf'\n"},
      // Ranges of physical values, named with option, value and range.
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--z0", "0"},
       "matchchart fit: --z0 0 is out of range: it must be above 0 ohms\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-line", "--zl", "-50"},
       "matchchart fit: --zl -50 is out of range: it must be above 0 ohms\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-line", "--v", "0"},
       "matchchart fit: --v 0 is out of range: it must be above 0\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--q-l", "-3"},
       "matchchart fit: --q-l -3 is out of range: it must be above 0\n"},
      {{"--load", "x.s1p", "--at", "0,10"}, "matchchart: --at 0,10 is out of range at 0 MHz: it must be above 0 MHz\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--l-min", "1u", "--l-max", "1n"},
       "matchchart fit: the bounds of L must be a range above 0\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--colour"}, ""},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--at", "435"},
       "matchchart fit: --at, --points, --all and --band choose from a --load file\n"},
      {{"--load", "x.s1p", "--points", "11"}, "matchchart: --points takes 1 to 10\n"},
      {{"--load", "x.s1p", "--csv"}, "matchchart: --csv and --json belong to 'matchchart fit'\n"},
      {{"--load", "x.s1p", "--z0", "50,75"}, "matchchart: --load starts one dialogue: give one value for each option\n"},
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--z0", "50,75"},
       "matchchart fit: --z0 takes one value here, not a list or range\n"},
      {{"--points", "3"}, "matchchart: --load FILE names the load's Touchstone file; 'matchchart fit' fits a network\n"},
      {{"--frobnicate"}, ""},
      {{"--design", "MATCHCHART.LOG", "--z0", "75"},
       "matchchart: --design types in a recorded design as it is; --z0 does not go with it\n"},
      // A last --point without its value is named, not the valid one before it.
      {{"fit", "--point", "435:25,15", "--network", "series-L", "--point"}, "matchchart fit: --point needs a value\n"},
      {{"fit", "--point", "435:25,15", "470:30,5", "--network", "series-L"},
       "matchchart fit: unexpected argument '470:30,5'\n"},
  };
  for (const Case& c : kCases) cli::testing::expect_usage_error_first_line(PROGRAM_PATH, c.arguments, c.message);
}

TEST(MatchchartCommandLine, ABrokenFileStartsNothing) {
  std::string file = write_file("broken.s1p", "# MHz S RI\n435 0 0\n433 0 0\n");
  // Both forms must report the same fault in the same words; the program name in front and the
  // help hint behind are what differ.
  const std::string message = file + ":3: frequency 433.0 MHz not above the previous 435.0 MHz\n";
  // A file that cannot be read is a usage error, as every program's is.
  auto fit = matchchart({"fit", "--load", file, "--network", "series-L"});
  EXPECT_EQ(fit.status, 2);
  EXPECT_EQ(fit.out, "");
  EXPECT_EQ(fit.err, "matchchart fit: " + message + "Run 'matchchart fit --help' for the options and an example.\n");
  // The dialogue does not start: not even its first frame is written.
  auto dialogue = matchchart({"--load", file}, "1\n");
  EXPECT_EQ(dialogue.status, 2);
  EXPECT_EQ(dialogue.out, "");
  EXPECT_EQ(dialogue.err, "matchchart: " + message + "Run 'matchchart --help' for the options and an example.\n");
  // The file itself is valid here, with 400 to 500 MHz covered, so the refusal of 600 MHz shows
  // that the load is not extrapolated past the file's ends.
  auto outside = matchchart({"--load", write_file("good.s1p", "# MHz S RI\n400 0 0\n500 0 0\n"), "--at", "600"});
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.err.find("600.0 MHz is outside the file's range, 400.0 to 500.0 MHz"), std::string::npos);
  auto missing = matchchart({"fit", "--load", scratch("none.s1p").string(), "--network", "series-L"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.s1p: cannot be opened for reading"), std::string::npos);
}

}  // namespace
