// Fields split at commas, RFC 4180 quotes allowed around a name; numbers
// read whole by number_text, so that "18x" or "1e999" is refused rather
// than read in part or as infinity.
#include "programs/twotone/stage_list.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "number_text/number_text.hpp"

namespace twotone {

namespace {

/// The largest magnitude of a gain, noise figure or level, in dB or dBm:
/// far beyond any real stage, and small enough that a chain's sums stay
/// finite.
constexpr double kLargestDecibels = 300.0;

std::string trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return "";
  std::size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

/// The fields of one line; throws for a quote that never closes or stands
/// inside a field.
std::vector<std::string> split_fields(std::string_view line, const std::string& where) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool was_quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == ',') {
      fields.push_back(was_quoted ? field : trimmed(field));
      field.clear();
      was_quoted = false;
    } else if (c == '"' && trimmed(field).empty() && !was_quoted) {
      field.clear();
      quoted = true;
      was_quoted = true;
    } else if (was_quoted && c != ' ' && c != '\t' && c != '\r') {
      throw StageListError(where + ": text after a quoted field; put the whole field in quotes");
    } else if (!was_quoted) {
      if (c == '"') throw StageListError(where + ": a quote inside a field; quote the whole field");
      field += c;
    }
  }
  if (quoted) throw StageListError(where + ": a quoted field does not end");
  fields.push_back(was_quoted ? field : trimmed(field));
  return fields;
}

/// The number in `field`, or nothing for an empty field.
std::optional<double> number_field(const std::string& field, const char* what,
                                   const std::string& where) {
  if (field.empty()) return std::nullopt;
  double value = 0.0;
  const char* end = field.data() + field.size();
  auto [stop, error] = number_text::parse(field.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    throw StageListError(where + ": the " + what + " '" + field + "' is not a number");
  }
  if (std::fabs(value) > kLargestDecibels) {
    throw StageListError(where + ": the " + what + " " + field + " is out of range: it must be from -300 to 300");
  }
  return value;
}

}  // namespace

Stage parse_stage(std::string_view text, const std::string& where) {
  std::vector<std::string> fields = split_fields(text, where);
  if (fields.size() < 2 || fields.size() > 5) {
    throw StageListError(where + ": a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has " +
                         std::to_string(fields.size()));
  }
  Stage stage;
  stage.name = fields[0];
  if (stage.name.empty()) throw StageListError(where + ": the stage has no name");
  for (char c : stage.name) {
    // A control character would reach the terminal with the table.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw StageListError(where + ": the stage's name holds a control character");
    }
  }
  std::optional<double> gain = number_field(fields[1], "gain", where);
  if (!gain) throw StageListError(where + ": the stage has no gain");
  stage.gain_dB = *gain;
  std::optional<double> nf = fields.size() > 2 ? number_field(fields[2], "noise figure", where)
                                               : std::nullopt;
  if (nf) {
    if (*nf < 0.0) {
      throw StageListError(where + ": the noise figure " + fields[2] +
                           " is out of range: it must be 0 dB or more");
    }
    stage.nf_dB = *nf;
  } else if (stage.gain_dB <= 0.0) {
    // A passive stage at the reference temperature: its noise figure is its loss.
    stage.nf_dB = -stage.gain_dB;
    stage.nf_is_loss = true;
  } else {
    throw StageListError(where + ": a stage with gain (" + fields[1] +
                         " dB) needs its noise figure; only a passive stage may leave it out");
  }
  if (fields.size() > 3) stage.iip3_dBm = number_field(fields[3], "IIP3", where);
  if (fields.size() > 4) stage.p1db_dBm = number_field(fields[4], "P1dB", where);
  return stage;
}

std::vector<Stage> read_stage_file(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw StageListError(path + ": is a folder, not a file of stages");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw StageListError(path + ": cannot be read (" + std::strerror(errno) + ")");
  }
  std::vector<Stage> stages;
  std::string line;
  std::size_t number = 0;
  bool first_row = true;
  while (true) {
    // Lines are read a character at a time up to the limit, so that a file
    // without line ends cannot make a line of any length.
    line.clear();
    char c = 0;
    bool any = false;
    while (file.get(c)) {
      any = true;
      if (c == '\n') break;
      if (line.size() == kMaxLineBytes) {
        throw StageListError(path + " line " + std::to_string(number + 1) + ": longer than " +
                             std::to_string(kMaxLineBytes) + " bytes");
      }
      if (c == '\0') {
        throw StageListError(path + " line " + std::to_string(number + 1) +
                             ": a NUL byte; this is not a text file");
      }
      line += c;
    }
    if (!any) break;
    ++number;
    const std::string where = path + " line " + std::to_string(number);
    std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    if (first_row) {
      first_row = false;
      std::vector<std::string> fields = split_fields(content, where);
      std::string first = fields[0];
      for (char& ch : first) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (first == "name") continue;
    }
    if (stages.size() == kMaxStages) {
      throw StageListError(where + ": more than " + std::to_string(kMaxStages) + " stages");
    }
    stages.push_back(parse_stage(content, where));
  }
  if (file.bad()) throw StageListError(path + ": cannot be read (" + std::strerror(errno) + ")");
  if (stages.empty()) throw StageListError(path + ": no stages in the file");
  return stages;
}

}  // namespace twotone
