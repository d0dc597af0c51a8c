// The notes on a fitted network, with their exact words: values at either
// bound of their range, a line longer than half a wavelength at the centre,
// a network no better than the load, and a sound fit that has none.
#include "programs/matchchart/fit/fit_notes.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace matchchart {
namespace {

using K = SectionKind;

// Fills in just the two members that judge_fit reads, the network and its worst VSWR. The trace
// and the VSWR per point keep their defaults, so an answer built here won't do for code that walks
// the points.
NetworkAnswer answer_of(Network network, double worst_vswr) {
  NetworkAnswer a;
  a.network = std::move(network);
  a.worst_vswr = worst_vswr;
  return a;
}

// The member pointer picks the one value to set; the rest of SectionValues keeps its defaults. A
// section that needs more than one value, such as the stub below, is completed by hand.
NetworkSection with(K kind, float SectionValues::*field, float value) {
  NetworkSection s{kind, {}};
  s.values.*field = value;
  return s;
}

TEST(JudgeFit, NotesAndVerdicts) {
  const std::vector<LoadPoint> band{{400, {20, 0}}, {450, {20, 5}}, {500, {20, 10}}};
  FitBounds long_lines;
  long_lines.len.high = 100;
  NetworkSection stub = with(K::ShuntLine, &SectionValues::length, 30);
  stub.values.Zl = 50;
  stub.values.v = 1;
  const struct {
    const char* what;
    NetworkAnswer fitted;
    FitBounds bounds;
    std::vector<std::string> notes;
    bool failed;
  } kCases[] = {
      {"a sound fit", answer_of({with(K::SeriesL, &SectionValues::L, 0.02f), with(K::ShuntC, &SectionValues::C, 6)}, 1.3),
       {}, {}, false},
      {"both values at their lower bounds, no better than the load",
       answer_of({with(K::ShuntC, &SectionValues::C, 0.1f), with(K::SeriesL, &SectionValues::L, 0.001f)}, 2.75),
       {},
       {"section 1 (shunt-C): C at its lower bound 0.1 pF: this topology may not suit this load",
        "section 2 (series-L): L at its lower bound 1 nH: this topology may not suit this load",
        "the network's worst VSWR 2.75 is no better than the load's own 2.5: this topology does not match this "
        "load within the bounds"},
       true},
      {"an inductor at its upper bound",
       answer_of({with(K::SeriesC, &SectionValues::C, 20), with(K::ShuntL, &SectionValues::L, 100)}, 1.9), {},
       {"section 2 (shunt-L): L at its upper bound 100 uH: this topology may not suit this load"}, false},
      // 30 in at 450 MHz: 30 * 1.2 * 450 / 39.37 = 411.5 degrees, 1.14 turns;
      // with the exact c that electrical length is 30 * 299.792458 / 300 =
      // 29.9792 in.
      {"a stub of more than half a wavelength", answer_of({stub}, 1.2), long_lines,
       {"section 1 (shunt-line): len 29.9792 in (761.473 mm) is 1.14 wavelengths at the centre frequency 450 MHz; a line "
        "half a wavelength shorter does the same there, over a wider band"},
       false},
      {"a network that faulted", answer_of({with(K::SeriesL, &SectionValues::L, 0.02f)}, INFINITY), {},
       {"the network's worst VSWR (none) is no better than the load's own 2.5: this topology does not match this "
        "load within the bounds"},
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FitVerdict verdict = judge_fit(c.fitted, band, c.bounds, 2.5);
    EXPECT_EQ(verdict.notes, c.notes);
    EXPECT_EQ(verdict.failed, c.failed);
  }
}

TEST(BoundText, ValuesInTheirUnits) {
  const struct {
    SectionParameter q;
    double value;
    const char* text;
  } kCases[] = {
      {SectionParameter::C, 0.1, "0.1 pF"},   {SectionParameter::C, 10000, "10 nF"}, {SectionParameter::L, 0.001, "1 nH"},
      {SectionParameter::L, 100, "100 uH"},   {SectionParameter::R, 100000, "100 kohms"}, {SectionParameter::R, 0.1, "0.1 ohms"},
      {SectionParameter::n, 0.01, "0.01"},    {SectionParameter::len, 10, "10 in (254 mm)"},
  };
  // The C and L values go in as pF and uH and are scaled to SI before a prefix is chosen: 10000 pF
  // is 1e-8 F, and the largest scale not above it is 1e-9, hence "10 nF". A resistance below 1000
  // takes no prefix, so 0.1 stays "0.1 ohms".
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(bound_text(c.q, c.value), c.text);
  }
}

}  // namespace
}  // namespace matchchart

namespace matchchart {
namespace {

TEST(IdleSections, ASectionThatChangesNoReflectionIsNamed) {
  // The hand match of 25 + j15 at 435 MHz (3.6587 nH, 7.3175 pF), then a
  // series C: 10 nF is -j0.0366 ohms there, |dG| about 0.0004; 100 pF is
  // -j3.66 ohms, |dG| about 0.036.
  struct Case {
    float C;
    std::vector<std::string> notes;
  };
  const Case kCases[] = {
      {10000, {"section 3 (series-C) has no effect: drop it"}},
      {100, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.C);
    Network network{{SectionKind::SeriesL, {}}, {SectionKind::ShuntC, {}}, {SectionKind::SeriesC, {}}};
    network[0].values.L = 0.0036587f;
    network[1].values.C = 7.3175f;
    network[2].values.C = c.C;
    EXPECT_EQ(idle_section_notes(network, {{435, {25, 15}}}, 50), c.notes);
  }
}

}  // namespace
}  // namespace matchchart
