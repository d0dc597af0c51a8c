// A ladder alternates series and shunt sections: two series parts in a row
// are one part of the sum (two shunt parts one of the parallel), which the
// shorter ladders already hold. A series line is a "line", a shunt line a
// "stub"; lumped parts go either way.
#include "programs/matchchart/fit/topology_choice.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace matchchart {

LadderKinds ladder_kinds(const std::string& text) {
  LadderKinds kinds;
  std::istringstream in(text);
  for (std::string word; std::getline(in, word, ',');) {
    if (word == "L") kinds.L = true;
    else if (word == "C") kinds.C = true;
    else if (word == "line") kinds.line = true;
    else if (word == "stub") kinds.stub = true;
    else throw std::invalid_argument("--kinds takes L, C, line and stub, comma-separated, not '" + word + "'");
  }
  if (!kinds.L && !kinds.C && !kinds.line && !kinds.stub) throw std::invalid_argument("--kinds names no kind of part");
  return kinds;
}

std::vector<Network> every_ladder(LadderKinds kinds, std::size_t most, const SectionValues& fixed) {
  std::vector<SectionKind> series, shunt;
  if (kinds.L) series.push_back(SectionKind::SeriesL), shunt.push_back(SectionKind::ShuntL);
  if (kinds.C) series.push_back(SectionKind::SeriesC), shunt.push_back(SectionKind::ShuntC);
  if (kinds.line) series.push_back(SectionKind::SeriesLine);
  if (kinds.stub) shunt.push_back(SectionKind::ShuntLine);
  std::vector<Network> out;
  for (std::size_t n = 1; n <= most; ++n)
    for (bool series_first : {true, false}) {
      // Each position's choices, counted like the digits of a number.
      std::vector<std::size_t> pick(n, 0);
      auto choices = [&](std::size_t k) -> const std::vector<SectionKind>& {
        return (k % 2 == 0) == series_first ? series : shunt;
      };
      bool possible = true;
      for (std::size_t k = 0; k < n; ++k) possible = possible && !choices(k).empty();
      if (!possible) continue;
      while (true) {
        Network network;
        for (std::size_t k = 0; k < n; ++k) network.push_back({choices(k)[pick[k]], fixed});
        out.push_back(std::move(network));
        std::size_t k = 0;
        while (k < n && ++pick[k] == choices(k).size()) pick[k++] = 0;
        if (k == n) break;
      }
    }
  return out;
}

void rank_ladders(std::vector<RankedLadder>& ladders) {
  std::stable_sort(ladders.begin(), ladders.end(), [](const RankedLadder& a, const RankedLadder& b) {
    const bool same = std::abs(a.worst_vswr - b.worst_vswr) <= 1e-6 * std::max(a.worst_vswr, b.worst_vswr);
    if (!same) return a.worst_vswr < b.worst_vswr;
    if (a.parts != b.parts) return a.parts < b.parts;
    return a.index < b.index;
  });
}

std::string network_text(const Network& network) {
  std::string text;
  for (const NetworkSection& s : network) text += (text.empty() ? "" : ",") + std::string(section_name(s.kind));
  return text;
}

}  // namespace matchchart
