// Fields split at commas by the CSV reader, RFC 4180 quotes allowed around a
// name; numbers read whole by number_text, so that "18x" or "1e999" is refused rather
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

#include "cli/csv_table.hpp"
#include "number_text/number_text.hpp"

namespace twotone {

namespace {

/// The largest magnitude of a gain, noise figure or level, in dB or dBm:
/// far beyond any real stage, and small enough that a chain's sums stay
/// finite.
constexpr double kLargestDecibels = 300.0;

/// Stage lists as people write them: blanks around fields, a quote only
/// around a whole field, one stage a line, and # for a comment.
cli::CsvFormat stage_format() {
  cli::CsvFormat format;
  format.trim_blanks = true;
  format.multi_line_fields = false;
  format.skip_blank_lines = true;
  format.comment = '#';
  format.max_record_bytes = kMaxLineBytes;
  return format;
}

/// What is wrong, for a fault of the reader.
std::string fault_text(cli::CsvFault fault) {
  switch (fault) {
    case cli::CsvFault::none: break;
    case cli::CsvFault::open_quote: return "a quoted field does not end";
    case cli::CsvFault::text_after_quote: return "text after a quoted field; put the whole field in quotes";
    case cli::CsvFault::quote_in_field: return "a quote inside a field; quote the whole field";
    case cli::CsvFault::not_text: return "the file starts with a byte that is not text";
    case cli::CsvFault::nul_byte: return "a NUL byte; this is not a text file";
    case cli::CsvFault::too_long: return "longer than " + std::to_string(kMaxLineBytes) + " bytes";
    case cli::CsvFault::unreadable: break;
  }
  return "";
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

/// One stage from the fields of its text or row.
Stage stage_from_fields(const std::vector<std::string>& fields, const std::string& where) {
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

}  // namespace

Stage parse_stage(std::string_view text, const std::string& where) {
  std::vector<std::string> fields;
  const cli::CsvFault fault = cli::split_csv_fields(text, stage_format(), fields);
  if (fault != cli::CsvFault::none) throw StageListError(where + ": " + fault_text(fault));
  return stage_from_fields(fields, where);
}

std::vector<Stage> read_stage_file(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw StageFileError(path, 0, "is a folder, not a file of stages");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw StageFileError(path, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  cli::CsvTable table(file, stage_format());
  std::vector<Stage> stages;
  std::vector<std::string> fields;
  bool first_row = true;
  while (table.next(fields)) {
    if (first_row) {
      first_row = false;
      std::string first = fields[0];
      for (char& ch : first) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (first == "name") continue;
    }
    if (stages.size() == kMaxStages) {
      throw StageFileError(path, table.line(), "more than " + std::to_string(kMaxStages) + " stages");
    }
    try {
      stages.push_back(stage_from_fields(fields, ""));
    } catch (const StageListError& error) {
      // The row's fault after an empty `where` and its ": ", told at the
      // row's place in the file.
      throw StageFileError(path, table.line(), std::string(error.what()).substr(2));
    }
  }
  if (table.fault() == cli::CsvFault::unreadable) {
    throw StageFileError(path, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  if (table.fault() != cli::CsvFault::none) throw StageFileError(path, table.line(), fault_text(table.fault()));
  if (stages.empty()) throw StageFileError(path, 0, "no stages in the file");
  return stages;
}

}  // namespace twotone
