// The reader refuses what it cannot use, with the line it found it on: a
// missing column, a number that does not read in full or is out of its
// physical range (er below 1, a negative tangent, a non-positive height or
// frequency), a name given twice. Numbers are read with number_text, so the
// user's locale plays no part.
#include "programs/tracecalc/substrate_table.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <sstream>
#include <system_error>

#include "number_text/number_text.hpp"

namespace tracecalc {

namespace {

// Turns a comma-separated laminate table into Substrate records, looks them up by name and prints
// one as a line of text. The path overload checks the file and hands an open stream to the stream
// overload, which cuts each line into cells, converts and range-checks them, and appends a row
// only once it has passed every check. The same loose name matching serves the duplicate check
// during reading and later lookups, so two rows can't answer to one name. The first fault throws,
// and no partial table is returned.
constexpr std::size_t kMaxLine = 4096;
constexpr std::size_t kMaxRows = 10000;
constexpr std::uintmax_t kMaxFileBytes = 4000000;

// Key for comparing names, never shown to the user: "FR-4", "fr 4" and "FR4" all become "FR4". The
// cast to unsigned char matters because toupper is undefined for negative char values.
std::string normalized(std::string_view name) {
  std::string key;
  for (char ch : name) {
    if (ch == ' ' || ch == '-' || ch == '/' || ch == '.' || ch == '\t') continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return key;
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// There is no quoting, so a comma inside a description makes a seventh cell and the row is
// refused. A trailing comma yields a last empty cell: "a,b," gives three.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(trimmed(std::string_view(line).substr(start, comma - start)));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

bool read_number(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = number_text::parse(text.data(), end, value);
  // The pointer test rejects trailing text such as "4.4x". The finite test must stay, since a NaN
  // would pass the callers' range checks, whose comparisons with it are all false.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

std::vector<Substrate> read_substrates(std::istream& in, const std::string& source) {
  std::vector<Substrate> table;
  std::string line;
  int number = 0;
  bool header = true;
  // Captures the line counter by reference, so the error carries the line being read at the time
  // of the call. It only builds the exception; the caller throws it.
  auto fail = [&](const std::string& what) -> SubstrateFileError {
    return SubstrateFileError(source, number, what);
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > kMaxLine) throw fail("the line is longer than " + std::to_string(kMaxLine) + " characters");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    std::vector<std::string> cells = split(content);
    if (header) {
      const std::vector<std::string> expected = {"name", "er", "tand", "f_GHz", "heights_mm", "description"};
      if (cells != expected)
        throw fail("the header must be name,er,tand,f_GHz,heights_mm,description");
      header = false;
      continue;
    }
    if (cells.size() != 6)
      throw fail("a row needs 6 fields (name,er,tand,f_GHz,heights_mm,description), not " +
                 std::to_string(cells.size()));
    Substrate s;
    s.name = cells[0];
    if (normalized(s.name).empty()) throw fail("the name is empty");
    if (!read_number(cells[1], s.er) || s.er < 1) throw fail("er '" + cells[1] + "' must be a number of 1 or more");
    if (!read_number(cells[2], s.tand) || s.tand < 0)
      throw fail("tand '" + cells[2] + "' must be a number of 0 or more");
    if (!read_number(cells[3], s.f_GHz) || s.f_GHz <= 0)
      throw fail("f_GHz '" + cells[3] + "' must be a number above 0");
    // Heights share one cell, separated by whitespace: "0.8 1.6" gives two. A blank cell leaves
    // the list empty and the row is still accepted.
    std::istringstream heights(cells[4]);
    std::string height;
    while (heights >> height) {
      double h = 0;
      if (!read_number(height, h) || h <= 0) throw fail("height '" + height + "' must be a number above 0");
      s.heights_mm.push_back(h);
    }
    s.description = cells[5];
    // Compares normalized names, so "FR4" after "FR-4" counts as a repeat.
    if (find_substrate(table, s.name)) throw fail("'" + s.name + "' is given twice");
    if (table.size() == kMaxRows) throw fail("more than " + std::to_string(kMaxRows) + " laminates");
    table.push_back(std::move(s));
  }
  if (in.bad()) throw SubstrateFileError(source, 0, "could not be read");
  if (header) throw SubstrateFileError(source, 0, "no header line (name,er,tand,f_GHz,heights_mm,description)");
  return table;
}

std::vector<Substrate> read_substrates_file(const std::filesystem::path& path) {
  // Only a regular file of modest size: a FIFO or a device would block or
  // never end, and a table of laminates is small.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status))
    throw SubstrateFileError(path.string(), 0, "is a folder, not a substrate table");
  // A missing path passes these checks, because exists is false for it, and is reported by the
  // failed open below.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw SubstrateFileError(path.string(), 0, "is not a regular file");
  if (std::filesystem::exists(status) && std::filesystem::file_size(path, ec) > kMaxFileBytes)
    throw SubstrateFileError(path.string(), 0,
                             "is larger than " + std::to_string(kMaxFileBytes / 1000000) +
                                 " MB, too large for a substrate table");
  std::ifstream in(path);
  if (!in) throw SubstrateFileError(path.string(), 0, "cannot be opened");
  return read_substrates(in, path.string());
}

std::filesystem::path shipped_substrates_path() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without the link the path becomes relative to the working directory:
  // share/rfkit/tracecalc/substrates.csv. Otherwise /usr/bin/tracecalc leads to
  // /usr/share/rfkit/tracecalc/substrates.csv.
  if (ec) program = std::filesystem::path("bin") / "tracecalc";
  return program.parent_path().parent_path() / "share" / "rfkit" / "tracecalc" / "substrates.csv";
}

// The result points into the caller's table, so it is valid only until that vector is destroyed or
// reallocates. Null means no match.
const Substrate* find_substrate(const std::vector<Substrate>& table, std::string_view name) {
  const std::string key = normalized(name);
  for (const Substrate& s : table)
    if (normalized(s.name) == key) return &s;
  return nullptr;
}

std::string substrate_line(const Substrate& s) {
  // %g keeps six significant digits and drops trailing zeros, so 4.40 prints as 4.4.
  auto number = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return std::string(text);
  };
  std::string heights;
  for (double h : s.heights_mm) heights += (heights.empty() ? "" : " ") + number(h);
  return s.name + " (" + s.description + "): er " + number(s.er) + ", tand " + number(s.tand) + " at " +
         number(s.f_GHz) + " GHz; " + heights + " mm";
}

}  // namespace tracecalc
