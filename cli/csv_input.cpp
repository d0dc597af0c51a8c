// Batch input is CSV as RFC 4180 writes it, taken strictly: a stray quote
// is a fault, not text, since a value read wrongly would be computed.
#include "cli/csv_input.hpp"

namespace cli {

namespace {

CsvFormat batch_format() {
  CsvFormat format;
  format.max_record_bytes = CsvInput::kMaxRecord;
  return format;
}

std::string fault_text(CsvFault fault) {
  switch (fault) {
    case CsvFault::none: break;
    case CsvFault::open_quote: return "a quoted field is not closed";
    case CsvFault::text_after_quote: return "text follows a closing quote";
    case CsvFault::quote_in_field: return "a quote inside an unquoted field";
    case CsvFault::not_text: return "the file starts with a byte that is not text";
    case CsvFault::nul_byte: return "a NUL byte; this is not a text file";
    case CsvFault::too_long: return "a record is longer than " + std::to_string(CsvInput::kMaxRecord) + " bytes";
    case CsvFault::unreadable: return "the file cannot be read";
  }
  return "";
}

}  // namespace

CsvInput::CsvInput(std::istream& in) : table_(in, batch_format()) {}

bool CsvInput::next(std::vector<std::string>& fields) {
  if (table_.next(fields)) return true;
  error_ = fault_text(table_.fault());
  return false;
}

}  // namespace cli
