// matchchart amp as a user runs it, on the tests' FET: the figures in CSV
// and JSON under their unit keys against the textbook formulas worked here
// from the model; a frequency beyond the file; usage errors; the chart; the
// fitted amplifier's Touchstone files read back and held against a cascade
// worked here; a missed goal.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"
#include "programs/matchchart/amp/independent_amplifier_for_tests.hpp"
#include "programs/matchchart/touchstone/network_file.hpp"
#include "tests/temporary_folder.hpp"

namespace {

using Json = nlohmann::ordered_json;
using C = std::complex<double>;
namespace model = matchchart::amp::testing;

const cli::testing::ProgramUnderTest matchchart{PROGRAM_PATH};

class AmpCommandLine : public test_support::TemporaryFolderTest {
 protected:
  std::string scratch(const std::string& name) const { return (folder_ / name).string(); }
  std::string device() const {
    std::string path = scratch("fet.s2p");
    std::ofstream(path) << model::fet_file({});
    return path;
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(AmpCommandLine, WritesTheFiguresUnderTheirUnitKeys) {
  cli::testing::ProgramRun run = matchchart({"amp", "--s2p", device(), "--at", "2000,3000", "--nf", "1", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto rows = cli::testing::read_csv_objects(run.out);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const double f = i == 0 ? 2 : 3;
    SCOPED_TRACE(f);
    const auto& row = (*rows)[i];
    model::Matrix2 S = model::fet_scattering(f, 50);
    // Rollett's K and |Delta| (Pozar (12.28)), MSG = |S21/S12| for this potentially unstable device.
    const C Delta = S.a11 * S.a22 - S.a12 * S.a21;
    const double K = (1 - std::norm(S.a11) - std::norm(S.a22) + std::norm(Delta)) / (2 * std::abs(S.a12 * S.a21));
    EXPECT_NEAR(std::stod(row.at("F_MHz")), f * 1000, 1e-9);
    EXPECT_NEAR(std::stod(row.at("K")), K, 1e-9);
    EXPECT_NEAR(std::stod(row.at("Delta")), std::abs(Delta), 1e-9);
    EXPECT_EQ(row.at("stable"), K > 1 && std::abs(Delta) < 1 ? "yes" : "no");
    EXPECT_NEAR(std::stod(row.at("Gmax_dB")), 10 * std::log10(std::abs(S.a21 / S.a12)), 1e-9);
    EXPECT_EQ(row.at("Gmax_is"), "MSG");
    // The file's noise at whole GHz: NFmin 0.3 + 0.08 f dB, Gamma_opt at 10 + 15 f degrees, Rn 15 - f ohms.
    EXPECT_NEAR(std::stod(row.at("NFmin_dB")), 0.3 + 0.08 * f, 1e-12);
    EXPECT_NEAR(std::stod(row.at("Gopt_ang_deg")), 10 + 15 * f, 1e-9);
    EXPECT_NEAR(std::stod(row.at("Rn_ohm")), 15 - f, 1e-12);
    for (const char* key : {"mu", "mu_prime", "CS", "CS_ang_deg", "rS", "S_stable", "CL", "rL", "L_stable", "U",
                            "NF1_C", "NF1_C_ang_deg", "NF1_r"})
      EXPECT_TRUE(row.count(key)) << key;
  }
}

TEST_F(AmpCommandLine, RefusesWhatItCannotAnswer) {
  const std::string fet = device();
  // A frequency beyond the file fails its row, the others stand.
  cli::testing::ProgramRun run = matchchart({"amp", "--s2p", fet, "--at", "3000,7000", "--json"});
  EXPECT_EQ(run.status, 1);
  Json rows = Json::parse(run.out);
  EXPECT_FALSE(rows[0].contains("error"));
  EXPECT_EQ(rows[1]["error"], "7000.0 MHz is beyond the file's range, 1000.0 to 6000.0 MHz; not extrapolated");
  // A one-port file and a broken one: a usage error (exit 2), as every
  // program's file that cannot be read, the file and line named.
  std::ofstream(scratch("load.s1p")) << "# MHz S RI\n100 0 0\n";
  std::ofstream(scratch("broken.s2p")) << "# MHz S RI\n100 0 0 0\n";
  run = matchchart({"amp", "--s2p", scratch("load.s1p"), "--at", "100"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "matchchart amp: " + scratch("load.s1p") +
                         ": a file of 1 port; an amplifier's file is a two-port one (.s2p)\n"
                         "Run 'matchchart amp --help' for the options and an example.\n");
  run = matchchart({"amp", "--s2p", scratch("broken.s2p"), "--at", "100"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("broken.s2p:2: a sample of 4 values"), std::string::npos) << run.err;
  // Usage errors: exit 2, nothing written.
  const std::vector<std::vector<std::string>> kUsage = {
      {"amp", "--s2p", fet},
      {"amp", "--s2p", fet, "--at", "3000", "--input-network", "series-L"},
      {"amp", "--s2p", fet, "--at", "3000", "--input-network", "series-L", "--output-network", "shunt-C", "--goal", "noise"},
      {"amp", "--s2p", fet, "--at", "3000", "--min-gain", "10"},
      {"amp", "--s2p", fet, "--at", "3000", "--input-network", "series-X", "--output-network", "shunt-C"},
      {"amp", "--s2p", fet, "--at", "3000", "--plot", "chart.txt"},
  };
  for (const auto& arguments : kUsage) {
    SCOPED_TRACE(arguments.back());
    run = matchchart(arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(AmpCommandLine, DrawsBothPlanes) {
  cli::testing::ProgramRun run = matchchart({"amp", "--s2p", device(), "--at", "2000,4000", "--nf", "1", "--ga", "12",
                                             "--gp", "12", "--plot", scratch("planes.svg")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = read_file(scratch("planes.svg"));
  EXPECT_NE(svg.find("width=\"2400\""), std::string::npos);
  for (const char* text : {"source plane, Gamma_S", "load plane, Gamma_L", "NF 1 dB, 2000 MHz", "GA 12 dB, 4000 MHz",
                           "GP 12 dB, 2000 MHz", "Gopt 2000 MHz"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

/// The sections of a fitted shunt-C, series-L network from the JSON.
model::LNetwork l_network(const Json& sections) {
  return {sections[0]["C_pF"].get<double>() * 1e-12, sections[1]["L_uH"].get<double>() * 1e-6};
}

TEST_F(AmpCommandLine, WrittenFilesReadBackAsTheCascade) {
  const std::string fet = device();
  cli::testing::ProgramRun run = matchchart({"amp", "--s2p", fet, "--at", "2000:3000:500", "--input-network", "shunt-C,series-L",
                                             "--output-network", "shunt-C,series-L", "--goal", "gain", "--json",
                                             "--write-s2p", scratch("amp.s2p"), "--write-s2p-input", scratch("in.s2p"),
                                             "--write-s2p-output", scratch("out.s2p")});
  ASSERT_EQ(run.status, 0) << run.err;
  Json doc = Json::parse(run.out);
  EXPECT_TRUE(doc["goal_met"].get<bool>());
  const model::LNetwork in = l_network(doc["fitted"]["input_network"]), out = l_network(doc["fitted"]["output_network"]);
  const auto amp = matchchart::touchstone::parse_two_port(read_file(scratch("amp.s2p")), "amp.s2p");
  const auto input = matchchart::touchstone::parse_two_port(read_file(scratch("in.s2p")), "in.s2p");
  const auto output = matchchart::touchstone::parse_two_port(read_file(scratch("out.s2p")), "out.s2p");
  ASSERT_EQ(amp.samples.size(), 11u);  // every frequency of the device's file
  for (std::size_t k = 0; k < amp.samples.size(); ++k) {
    const double F = amp.samples[k].F;
    SCOPED_TRACE(F);
    const double w = 2 * std::numbers::pi * F * 1e6;
    model::AmplifierFigures a = model::amplifier(model::fet_scattering(F / 1000, 50), in, out, F * 1e6, 50);
    const matchchart::touchstone::TwoPortMatrix& S = amp.samples[k].N;
    // The program's pi is a float's: reactances agree to some 1e-8.
    const double tolerance = 2e-6 * std::abs(a.S.a21);
    EXPECT_NEAR(S.p21.real(), a.S.a21.real(), tolerance);
    EXPECT_NEAR(S.p21.imag(), a.S.a21.imag(), tolerance);
    EXPECT_NEAR(S.p11.real(), a.S.a11.real(), 2e-6);
    EXPECT_NEAR(S.p22.imag(), a.S.a22.imag(), 2e-6);
    EXPECT_NEAR(S.p12.real(), a.S.a12.real(), 2e-6);
    // The input network from the source: S21 = 2 / (A + B/Z0 + C Z0 + D).
    model::Chain i = model::input_chain(in, w), o = model::output_chain(out, w);
    C s21_in = 2.0 / (i.A + i.B / 50.0 + i.Cc * 50.0 + i.D), s21_out = 2.0 / (o.A + o.B / 50.0 + o.Cc * 50.0 + o.D);
    EXPECT_NEAR(std::abs(input.samples[k].N.p21.real() - s21_in.real()), 0, 2e-6);
    EXPECT_NEAR(std::abs(output.samples[k].N.p21.imag() - s21_out.imag()), 0, 2e-6);
  }
}

TEST_F(AmpCommandLine, AMissedGoalExitsOneAndWritesNoFile) {
  cli::testing::ProgramRun run = matchchart({"amp", "--s2p", device(), "--at", "3000", "--input-network", "shunt-C,series-L",
                                             "--output-network", "shunt-C,series-L", "--min-gain", "40",
                                             "--write-s2p", scratch("amp.s2p")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("note: the goal is not met"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("amp.s2p not written: the fit missed its goal"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(scratch("amp.s2p")));
}

}  // namespace
