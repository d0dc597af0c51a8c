// The separator is the header's: a semicolon there means semicolons
// throughout, and then a comma inside a number is its decimal comma. Fields
// may be quoted ("TX ""A""") as spreadsheets write them. The file is read a
// record at a time, and no longer than a site can be.
#include "programs/carmix/site_files.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "cli/csv_table.hpp"
#include "cli/meant_range.hpp"
#include "programs/carmix/exact_frequency.hpp"

namespace carmix {

namespace {

// A line longer than this is no line of a site file.
constexpr std::size_t kLongestLine = 1 << 16;

// The cast to unsigned char matters because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces and tabs only; other whitespace stays. Text that is all blanks comes back empty.
std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

/// Site files as planning tools export them: one record a line, blanks
/// around fields, a stray quote taken as text.
cli::CsvFormat site_format() {
  cli::CsvFormat format;
  // With a header such as "rx;f;width" the whole file splits at semicolons, and value() later asks
  // table_.separator() to know whether commas are decimal commas.
  format.semicolon_if_in_header = true;
  format.trim_blanks = true;
  format.lenient_quotes = true;
  // Keeping a record on one line means an unclosed quote is reported where it stands instead of
  // swallowing the rows after it.
  format.multi_line_fields = false;
  format.skip_blank_lines = true;
  format.max_record_bytes = kLongestLine;
  return format;
}

/// A unit's power of ten against MHz, from a header or after a number.
bool unit_shift(std::string_view unit, int& shift) {
  // Unit names are matched by exact case, so "khz" is refused. On false, shift keeps its old
  // value. Example: kHz gives -3, so 200 kHz is 200 * 10^-3 MHz, or 200'000'000 mHz.
  if (unit == "Hz") shift = -6;
  else if (unit == "kHz") shift = -3;
  else if (unit == "MHz") shift = 0;
  else if (unit == "GHz") shift = 3;
  else return false;
  return true;
}

/// A value's own unit: a unit as above, or an SI prefix alone, the unit
/// being the column's frequency ("200k" is 200 kHz).
bool value_unit_shift(std::string_view unit, int& shift) {
  if (unit_shift(unit, shift)) return true;
  if (unit == "k") shift = -3;
  else if (unit == "M") shift = 0;
  else if (unit == "G") shift = 3;
  else return false;
  return true;
}

struct Column {
  int index = -1;
  int shift = 0;     ///< the header's unit, against MHz
  std::string unit;  ///< a column not of frequencies: the unit its header names
};

class SiteFile {
 public:
  explicit SiteFile(std::string path, std::vector<std::string>* notes = nullptr)
      : path_(std::move(path)), in_(path_, std::ios::binary), table_(in_, site_format()), notes_(notes) {
    if (!in_) throw SiteFileError(path_, 0, "cannot be opened for reading");
    if (!table_.next(heads_)) {
      check_read();
      throw SiteFileError(path_, 0, "the file is empty; it needs a header row and a row per entry");
    }
    header_line_ = table_.line();
    // The first entry is read now, to tell a file of only a header; a fault
    // in it waits until the columns are known.
    has_first_ = table_.next(first_);
    if (!has_first_ && table_.fault() == cli::CsvFault::none)
      fail(header_line_, "only a header row, no entries");
  }

  [[noreturn]] void fail(std::int64_t line, const std::string& message) const {
    throw SiteFileError(path_, line, message);
  }

  /// The column whose header is one of `names` (any case, a unit after it:
  /// Hz, kHz, MHz or GHz for frequencies, any for another quantity).
  Column column(std::initializer_list<std::string_view> names, bool frequencies = true) const {
    for (std::size_t i = 0; i < heads_.size(); ++i) {
      std::string head = heads_[i];
      std::string unit;
      const std::size_t open = head.find('(');
      if (open != std::string::npos && head.back() == ')') {
        unit = trimmed(std::string_view(head).substr(open + 1, head.size() - open - 2));
        head = trimmed(std::string_view(head).substr(0, open));
      } else if (const std::size_t underscore = head.rfind('_'); underscore != std::string::npos) {
        int ignored;
        if (unit_shift(std::string_view(head).substr(underscore + 1), ignored)) {
          unit = head.substr(underscore + 1);
          head = head.substr(0, underscore);
        }
      }
      const std::string key = lower(head);
      if (std::find(names.begin(), names.end(), key) == names.end()) continue;
      Column found;
      found.index = static_cast<int>(i);
      if (!frequencies) {
        found.unit = unit;
        return found;
      }
      if (!unit.empty() && !unit_shift(unit, found.shift))
        fail(header_line_, "the column '" + heads_[i] + "' names the unit '" + unit +
                               "'; use Hz, kHz, MHz or GHz");
      return found;
    }
    return {};
  }

  void need(const Column& column, std::string_view what) const {
    if (column.index < 0)
      fail(header_line_, "no column for the " + std::string(what) + " (headers: " + header_list() + ")");
  }

  /// The next entry's fields, at least `needed` of them; false after the last.
  bool next_entry(std::vector<std::string>& fields, std::size_t needed) {
    // The entry read ahead by the constructor is handed out first. Nothing has been read since, so
    // line() still gives its line.
    if (has_first_) {
      has_first_ = false;
      fields = std::move(first_);
    } else if (!table_.next(fields)) {
      check_read();
      return false;
    }
    if (++entries_ > kLargestSiteRows)
      fail(line(), "more than " + std::to_string(kLargestSiteRows) + " rows");
    // Rows may stop short of the header as long as the needed columns are there; callers must
    // check the size themselves before reading an optional column.
    if (fields.size() < needed)
      fail(line(), std::to_string(fields.size()) + " fields where the header has " +
                       std::to_string(heads_.size()) + " and at least " + std::to_string(needed) +
                       " are needed");
    return true;
  }

  /// The line of the last entry.
  std::int64_t line() const { return table_.line(); }

  /// A frequency or bandwidth in `column`, exactly.
  std::int64_t value(const std::vector<std::string>& fields, const Column& column, std::string_view what) const {
    std::string text = fields[static_cast<std::size_t>(column.index)];
    if (text.empty()) fail(line(), "no " + std::string(what));
    if (table_.separator() == ';') std::replace(text.begin(), text.end(), ',', '.');
    const std::size_t length = decimal_number_length(text);
    int shift = column.shift;
    if (length < text.size() && !value_unit_shift(trimmed(std::string_view(text).substr(length)), shift))
      fail(line(), "the " + std::string(what) + " '" + fields[static_cast<std::size_t>(column.index)] +
                       "' is not a number with Hz, kHz, MHz or GHz");
    const ExactReading reading = read_exact_megahertz(std::string_view(text).substr(0, length), shift);
    if (!reading.frequency) fail(line(), "the " + std::string(what) + " " + reading.error);
    if (length == text.size()) refuse_implausible(text, column.shift, what);
    else if (notes_) note_implausible(fields[static_cast<std::size_t>(column.index)], reading.frequency->millihertz, what);
    return reading.frequency->millihertz;
  }

  /// A bare number (in the column's unit) far beyond the frequencies meant
  /// is most likely in another unit: refused with the reading meant.
  void refuse_implausible(const std::string& text, int shift, std::string_view what) const {
    const cli::Quantity unit{cli::Dimension::Frequency, 6 + shift, shift == -6   ? "Hz"
                                                                   : shift == -3 ? "kHz"
                                                                   : shift == 3  ? "GHz"
                                                                                 : "MHz"};
    const cli::ParsedValue parsed = cli::parse_value(text, unit);
    if (!parsed.value) return;
    const std::string refusal = cli::bare_value_refusal("the " + std::string(what), text, *parsed.value, unit);
    if (!refusal.empty()) fail(line(), refusal);
  }

  /// A value typed with its unit beyond the frequencies meant: said.
  void note_implausible(const std::string& typed, std::int64_t millihertz, std::string_view what) const {
    const cli::Quantity megahertz = cli::quantity::megahertz();
    const double value = static_cast<double>(millihertz) / 1e9;
    const std::optional<cli::MeantRange> meant = cli::meant_range(megahertz.dimension);
    if (!meant || cli::inside_meant(*meant, megahertz, value)) return;
    notes_->push_back(cli::FileFault(path_, line(), cli::outside_meant_note("the " + std::string(what) + " " + typed,
                                                                           value, megahertz, *meant))
                          .what());
  }

  // The row length that reaches the furthest of these columns. With the name at 0 and the
  // frequency at 3 it is 4; a missing column, at -1, adds nothing.
  std::size_t needed_fields(std::initializer_list<Column> columns) const {
    int last = -1;
    for (const Column& c : columns) last = std::max(last, c.index);
    return static_cast<std::size_t>(last + 1);
  }

 private:
  /// Where the reader stopped on a fault, the file's line and what is wrong.
  void check_read() const {
    switch (table_.fault()) {
      case cli::CsvFault::none: return;
      case cli::CsvFault::unreadable: throw SiteFileError(path_, 0, "could not be read");
      case cli::CsvFault::too_long:
        fail(line(), "the line is longer than " + std::to_string(kLongestLine) + " characters; is this a CSV file?");
      case cli::CsvFault::nul_byte: fail(line(), "a NUL byte; this is not a text file");
      case cli::CsvFault::not_text: fail(line(), "the file starts with a byte that is not text");
      case cli::CsvFault::open_quote:
      case cli::CsvFault::text_after_quote:
      case cli::CsvFault::quote_in_field: fail(line(), "a quote is not closed");
    }
  }

  std::string header_list() const {
    std::string list;
    for (const std::string& head : heads_) list += (list.empty() ? "" : ", ") + head;
    return list;
  }

  std::string path_;
  std::ifstream in_;
  cli::CsvTable table_;
  std::vector<std::string> heads_;
  std::int64_t header_line_ = 1;
  std::vector<std::string> first_;
  bool has_first_ = false;
  std::size_t entries_ = 0;
  std::vector<std::string>* notes_ = nullptr;
};

// `lines` runs parallel to `entries`. Names are compared exactly, so "TX1" and "tx1" are two
// names. A repeat is reported at its later line.
template <class Entry>
void check_names(const SiteFile& file, const std::vector<Entry>& entries, const std::vector<std::int64_t>& lines) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name.empty()) file.fail(lines[i], "no name");
    if (!seen.insert(entries[i].name).second) file.fail(lines[i], "the name '" + entries[i].name + "' comes twice");
  }
}

}  // namespace

std::vector<Transmitter> read_transmitters(const std::string& path, std::vector<std::string>* notes) {
  SiteFile file(path, notes);
  const Column name = file.column({"name", "transmitter", "tx", "channel"});
  const Column frequency = file.column({"frequency", "freq", "f"});
  const Column bandwidth = file.column({"bandwidth", "bw", "width"});
  const Column power = file.column({"power", "p"}, false);
  file.need(name, "name");
  file.need(frequency, "frequency");
  std::vector<Transmitter> transmitters;
  std::vector<std::int64_t> lines;
  std::vector<std::string> fields;
  const std::size_t needed = file.needed_fields({name, frequency});
  while (file.next_entry(fields, needed)) {
    Transmitter tx;
    tx.name = fields[static_cast<std::size_t>(name.index)];
    tx.frequency = file.value(fields, frequency, "frequency");
    if (tx.frequency <= 0) file.fail(file.line(), "the frequency must be above 0");
    if (bandwidth.index >= 0 && static_cast<std::size_t>(bandwidth.index) < fields.size() &&
        !fields[static_cast<std::size_t>(bandwidth.index)].empty()) {
      tx.bandwidth = file.value(fields, bandwidth, "bandwidth");
      if (tx.bandwidth < 0) file.fail(file.line(), "the bandwidth must be 0 or more");
    }
    if (power.index >= 0 && static_cast<std::size_t>(power.index) < fields.size()) {
      tx.power = fields[static_cast<std::size_t>(power.index)];
      // A bare number takes the header's unit ("Power (W)").
      if (!tx.power.empty() && !power.unit.empty() && decimal_number_length(tx.power) == tx.power.size())
        tx.power += " " + power.unit;
    }
    transmitters.push_back(std::move(tx));
    lines.push_back(file.line());
  }
  check_names(file, transmitters, lines);
  return transmitters;
}

std::vector<Receiver> read_receivers(const std::string& path, std::vector<std::string>* notes) {
  SiteFile file(path, notes);
  const Column name = file.column({"name", "receiver", "rx", "channel"});
  const Column frequency = file.column({"frequency", "freq", "f"});
  const Column bandwidth = file.column({"bandwidth", "bw", "width"});
  file.need(name, "name");
  file.need(frequency, "frequency");
  file.need(bandwidth, "bandwidth");
  std::vector<Receiver> receivers;
  std::vector<std::int64_t> lines;
  std::vector<std::string> fields;
  const std::size_t needed = file.needed_fields({name, frequency, bandwidth});
  while (file.next_entry(fields, needed)) {
    Receiver rx;
    rx.name = fields[static_cast<std::size_t>(name.index)];
    rx.frequency = file.value(fields, frequency, "frequency");
    rx.bandwidth = file.value(fields, bandwidth, "bandwidth");
    if (rx.frequency <= 0) file.fail(file.line(), "the frequency must be above 0");
    if (rx.bandwidth < 0) file.fail(file.line(), "the bandwidth must be 0 or more");
    if (rx.bandwidth >= 2 * rx.frequency)
      file.fail(file.line(), "the band reaches 0 Hz: the bandwidth must be below twice the frequency");
    receivers.push_back(std::move(rx));
    lines.push_back(file.line());
  }
  check_names(file, receivers, lines);
  return receivers;
}

std::vector<Isolation> read_isolations(const std::string& path) {
  SiteFile file(path);
  const Column a = file.column({"a", "from", "tx1", "transmitter1"}, false);
  const Column b = file.column({"b", "to", "tx2", "transmitter2"}, false);
  const Column isolation = file.column({"isolation", "coupling", "db"}, false);
  file.need(a, "first transmitter (a)");
  file.need(b, "second transmitter (b)");
  file.need(isolation, "isolation");
  std::vector<Isolation> pairs;
  std::vector<std::string> fields;
  const std::size_t needed = file.needed_fields({a, b, isolation});
  while (file.next_entry(fields, needed)) {
    Isolation pair{fields[static_cast<std::size_t>(a.index)], fields[static_cast<std::size_t>(b.index)], 0};
    std::string text = fields[static_cast<std::size_t>(isolation.index)];
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "dB") == 0) text = trimmed(text.substr(0, text.size() - 2));
    std::replace(text.begin(), text.end(), ',', '.');
    char* end = nullptr;
    pair.dB = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(pair.dB) || pair.dB < 0 || pair.dB > 1000)
      file.fail(file.line(), "the isolation '" + fields[static_cast<std::size_t>(isolation.index)] +
                                 "' is not a number of dB from 0 to 1000");
    if (pair.a == pair.b) file.fail(file.line(), "an isolation of " + pair.a + " from itself");
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace carmix
