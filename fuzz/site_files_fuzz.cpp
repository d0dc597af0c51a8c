// Fuzzes carmix's site files (carmix site --tx, --rx) with whole files, read
// from disk as the command line reads them. A file is read or refused with a
// SiteFileError naming it; one read holds at least one entry, frequencies
// above 0 and bandwidths of 0 or more, and no more rows than the limit.
//
// Input layout: byte 0 chooses transmitters or receivers; the rest is the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_files.hpp"
#include "programs/carmix/site_files.hpp"

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

template <typename Entry>
void check(const std::vector<Entry>& entries) {
  if (entries.empty()) violated("a site file read without entries");
  if (entries.size() > carmix::kLargestSiteRows) violated("more rows than the limit");
  for (const Entry& e : entries) {
    if (e.frequency <= 0) violated("a frequency not above 0");
    if (e.bandwidth < 0) violated("a bandwidth below 0");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzz_files::put("site.csv", {reinterpret_cast<const char*>(data + 1), size - 1});
  try {
    if (data[0] % 2 == 1) check(carmix::read_receivers(path));
    else check(carmix::read_transmitters(path));
  } catch (const carmix::SiteFileError& e) {
    if (std::string_view(e.what()).rfind(path + ":", 0) != 0) violated("a refusal does not name the file");
  }
  return 0;
}
