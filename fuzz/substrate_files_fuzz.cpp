// Fuzzes tracecalc's substrate tables (--substrates FILE) with whole files.
// A table is read or refused with a SubstrateFileError naming it; laminates
// read have names, er of 1 or more, tand of 0 or more, f_GHz and heights
// above 0, all finite, and no name twice.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "programs/tracecalc/substrate_table.hpp"

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    std::set<std::string> names;
    for (const tracecalc::Substrate& s : tracecalc::read_substrates(in, "FUZZ.csv")) {
      if (s.name.empty() || !names.insert(s.name).second) violated("a name empty or given twice");
      if (!(std::isfinite(s.er) && s.er >= 1) || !(std::isfinite(s.tand) && s.tand >= 0) ||
          !(std::isfinite(s.f_GHz) && s.f_GHz > 0))
        violated("a figure out of range");
      for (double h : s.heights_mm)
        if (!(std::isfinite(h) && h > 0)) violated("a height not above 0");
    }
  } catch (const tracecalc::SubstrateFileError& e) {
    if (std::string_view(e.what()).rfind("FUZZ.csv:", 0) != 0) violated("a refusal does not name the file");
  }
  return 0;
}
