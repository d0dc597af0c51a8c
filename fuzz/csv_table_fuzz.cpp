// Fuzzes the CSV reader in every form a program uses: any bytes are read
// to their end or to one fault, never past it; records come in line order,
// hold no byte the input did not, no NUL, and none longer than the bound.
//
// Input layout: byte 0 chooses the form (a bit per switch, two bits for
// the bound); the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/csv_table.hpp"

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

cli::CsvFormat format_of(std::uint8_t choice) {
  cli::CsvFormat format;
  format.separator = choice & 1 ? ';' : ',';
  format.semicolon_if_in_header = choice & 2;
  format.trim_blanks = choice & 4;
  format.lenient_quotes = choice & 8;
  format.multi_line_fields = choice & 16;
  format.skip_blank_lines = choice & 32;
  format.comment = choice & 64 ? '#' : '\0';
  format.max_record_bytes = choice & 128 ? 16 : 4096;
  return format;
}

std::size_t bytes_of(const std::vector<std::string>& fields) {
  std::size_t bytes = 0;
  for (const std::string& field : fields) {
    bytes += field.size();
    if (field.find('\0') != std::string::npos) violated("a NUL byte in a field");
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const cli::CsvFormat format = format_of(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::istringstream in(text);
  cli::CsvTable table(in, format);
  std::vector<std::string> fields;
  std::int64_t last_line = 0;
  std::size_t total = 0;
  while (table.next(fields)) {
    if (fields.empty()) violated("a record without a field");
    if (table.line() <= last_line) violated("records out of line order");
    last_line = table.line();
    const std::size_t bytes = bytes_of(fields);
    if (bytes > format.max_record_bytes) violated("a record beyond the bound");
    total += bytes;
    if (total > text.size()) violated("more field bytes than the input holds");
  }
  if (table.line() < last_line) violated("a fault before the last record");
  if (table.next(fields) || !fields.empty()) violated("a record after the end or a fault");
  if (table.fault() == cli::CsvFault::none && !in.eof()) violated("an end before the input's, without a fault");

  const cli::CsvFault fault = cli::split_csv_fields(text, format, fields);
  if (fault == cli::CsvFault::none && fields.empty()) violated("a text split into no field");
  std::size_t split = 0;
  for (const std::string& field : fields) split += field.size();
  if (split > text.size()) violated("a split with more bytes than its text");
  return 0;
}
