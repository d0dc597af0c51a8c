// The three ways results are written: an aligned table for people (names
// and units in two header lines, 6 significant digits), CSV (RFC 4180: a
// header row, LF line ends, quoted fields where needed) and JSON (an array
// of objects with fields in row order, numbers as numbers). In CSV and JSON
// a field's key carries its unit (F_MHz, L_nH; field_key), a 32-bit result
// is written in the shortest text that reads back to the same float, and a
// failed row has its message in an "error" field and the arithmetic's own
// text, when it failed there, in "error_code".
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/results.hpp"

namespace cli {

/// JSON documents keep their members in the order they were added.
using Json = nlohmann::ordered_json;

enum class Format { Table, Csv, Json };

/// The shortest decimal that reads back to exactly this value
/// (number_text::shortest): 0.1f gives "0.1", 75.0f gives "75".
std::string shortest_text(float value);
std::string shortest_text(double value);

/// A JSON number that is written as shortest_text(value) and so reads back
/// to the same float; use it for every 32-bit figure put in a Json document.
Json json_number(float value);

/// A cell as JSON (numbers as numbers, texts as strings).
Json json_value(const Cell& cell);

/// The rows as a JSON array of objects, each with an "error" member when
/// its row failed. Programs may add members before writing it.
Json results_json(const Results& results);

void write_table(std::ostream& out, const Results& results);
void write_csv(std::ostream& out, const Results& results);
void write_json(std::ostream& out, const Results& results);
void write_results(std::ostream& out, const Results& results, Format format);

/// Any document (an object, not only an array of rows), indented, with a
/// final newline: for a command whose answer is not a table.
void write_json_document(std::ostream& out, const Json& document);

/// One CSV field: quoted, with inner quotes doubled, when it holds a comma,
/// a quote, CR or LF.
std::string csv_field(std::string_view text);

}  // namespace cli
