// Fuzzes twotone's stage files (twotone cascade --stages) with whole files
// read from disk, and one stage text (--stage) from the file's first line. A
// file is read or refused with a StageFileError naming it, a text with a
// StageListError; stages read have a name, a gain and figures within
// +-300 dB, and a noise figure of 0 dB or more.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_files.hpp"
#include "programs/twotone/stage_list.hpp"

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

bool within(double dB) { return std::isfinite(dB) && std::fabs(dB) <= 300; }

void check(const twotone::Stage& s) {
  if (s.name.empty()) violated("a stage without a name");
  if (!within(s.gain_dB) || !within(s.nf_dB) || s.nf_dB < 0) violated("a gain or noise figure out of range");
  if ((s.iip3_dBm && !within(*s.iip3_dBm)) || (s.p1db_dBm && !within(*s.p1db_dBm))) violated("a level out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz_files::put("stages.csv", text);
  try {
    const std::vector<twotone::Stage> stages = twotone::read_stage_file(path);
    if (stages.empty() || stages.size() > twotone::kMaxStages) violated("a stage count out of range");
    for (const twotone::Stage& s : stages) check(s);
  } catch (const twotone::StageFileError& e) {
    if (std::string_view(e.what()).rfind(path + ":", 0) != 0) violated("a refusal does not name the file");
  }
  try {
    check(twotone::parse_stage(text.substr(0, text.find('\n')), "--stage"));
  } catch (const twotone::StageListError& e) {
    if (std::string_view(e.what()).rfind("--stage: ", 0) != 0) violated("a refusal does not name the option");
  }
  return 0;
}
