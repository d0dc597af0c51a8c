// An RFC 4180 reader for tests: records of fields, quoted fields with
// doubled quotes and embedded line ends, CRLF or LF record ends. It is
// written apart from the CSV writer so that a test checks one by the other.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli::testing {

using CsvRecord = std::vector<std::string>;

/// The records of a CSV text, or nothing when a quoted field never ends or
/// a quote stands inside an unquoted field.
std::optional<std::vector<CsvRecord>> read_csv(std::string_view text);

/// The records after the header as maps from the header's names; nothing
/// when the text is no CSV or a record's length differs from the header's.
std::optional<std::vector<std::map<std::string, std::string>>> read_csv_objects(std::string_view text);

}  // namespace cli::testing
