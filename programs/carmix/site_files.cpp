// The separator is the header's: a semicolon there means semicolons
// throughout, and then a comma inside a number is its decimal comma. Fields
// may be quoted ("TX ""A""") as spreadsheets write them. The file is read
// whole, but no longer than a site can be.
#include "programs/carmix/site_files.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "programs/carmix/exact_frequency.hpp"

namespace carmix {

namespace {

// A line longer than this is no line of a site file.
constexpr std::size_t kLongestLine = 1 << 16;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

/// Splits one line at `separator`, outside quotes; false for a quote left open.
bool split_fields(std::string_view line, char separator, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  bool was_quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && trimmed(field).empty()) {
      quoted = true;
      was_quoted = true;
      field.clear();
    } else if (c == separator) {
      fields.push_back(was_quoted ? field : trimmed(field));
      field.clear();
      was_quoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields.push_back(was_quoted ? field : trimmed(field));
  return true;
}

/// A unit's power of ten against MHz, from a header or after a number.
bool unit_shift(std::string_view unit, int& shift) {
  if (unit == "Hz") shift = -6;
  else if (unit == "kHz") shift = -3;
  else if (unit == "MHz") shift = 0;
  else if (unit == "GHz") shift = 3;
  else return false;
  return true;
}

struct Column {
  int index = -1;
  int shift = 0;  ///< the header's unit, against MHz
};

class SiteFile {
 public:
  explicit SiteFile(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw SiteFileError(path_ + ": cannot be opened for reading");
    std::string line;
    std::size_t number = 0;
    while (true) {
      line.clear();
      char c;
      bool any = false;
      while (in.get(c) && c != '\n') {
        any = true;
        if (line.size() == kLongestLine) fail(number + 1, "the line is longer than " + std::to_string(kLongestLine) +
                                                               " characters; is this a CSV file?");
        line += c;
      }
      if (!any && !in) break;
      ++number;
      if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (trimmed(line).empty()) continue;
      if (lines_.size() > kLargestSiteRows)
        fail(number, "more than " + std::to_string(kLargestSiteRows) + " rows");
      lines_.push_back({number, line});
      if (!in) break;
    }
    if (in.bad()) throw SiteFileError(path_ + ": could not be read");
    if (lines_.empty()) throw SiteFileError(path_ + ": the file is empty; it needs a header row and a row per entry");
    const std::string& header = lines_.front().text;
    separator_ = header.find(';') != std::string::npos ? ';' : ',';
    if (!split_fields(header, separator_, heads_)) fail(lines_.front().number, "a quote is not closed");
    if (lines_.size() == 1) fail(lines_.front().number, "only a header row, no entries");
  }

  [[noreturn]] void fail(std::size_t line, const std::string& message) const {
    throw SiteFileError(path_ + ":" + std::to_string(line) + ": " + message);
  }

  /// The column whose header is one of `names` (any case, a unit after it).
  Column column(std::initializer_list<std::string_view> names) const {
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
      if (!unit.empty() && !unit_shift(unit, found.shift))
        fail(lines_.front().number, "the column '" + heads_[i] + "' names the unit '" + unit +
                                        "'; use Hz, kHz, MHz or GHz");
      return found;
    }
    return {};
  }

  void need(const Column& column, std::string_view what) const {
    if (column.index < 0)
      fail(lines_.front().number, "no column for the " + std::string(what) + " (headers: " + header_list() + ")");
  }

  struct Line {
    std::size_t number;
    std::string text;
  };
  const std::vector<Line>& entries() const { return lines_; }

  /// The fields of an entry line, at least `needed` of them.
  std::vector<std::string> fields(const Line& line, std::size_t needed) const {
    std::vector<std::string> fields;
    if (!split_fields(line.text, separator_, fields)) fail(line.number, "a quote is not closed");
    if (fields.size() < needed)
      fail(line.number, std::to_string(fields.size()) + " fields where the header has " +
                            std::to_string(heads_.size()) + " and at least " + std::to_string(needed) +
                            " are needed");
    return fields;
  }

  /// A frequency or bandwidth in `column`, exactly.
  std::int64_t value(const Line& line, const std::vector<std::string>& fields, const Column& column,
                     std::string_view what) const {
    std::string text = fields[static_cast<std::size_t>(column.index)];
    if (text.empty()) fail(line.number, "no " + std::string(what));
    if (separator_ == ';') std::replace(text.begin(), text.end(), ',', '.');
    const std::size_t length = decimal_number_length(text);
    int shift = column.shift;
    if (length < text.size() && !unit_shift(trimmed(std::string_view(text).substr(length)), shift))
      fail(line.number, "the " + std::string(what) + " '" + fields[static_cast<std::size_t>(column.index)] +
                            "' is not a number with Hz, kHz, MHz or GHz");
    const ExactReading reading = read_exact_megahertz(std::string_view(text).substr(0, length), shift);
    if (!reading.frequency) fail(line.number, "the " + std::string(what) + " " + reading.error);
    return reading.frequency->millihertz;
  }

  std::size_t needed_fields(std::initializer_list<Column> columns) const {
    int last = -1;
    for (const Column& c : columns) last = std::max(last, c.index);
    return static_cast<std::size_t>(last + 1);
  }

 private:
  std::string header_list() const {
    std::string list;
    for (const std::string& head : heads_) list += (list.empty() ? "" : ", ") + head;
    return list;
  }

  std::string path_;
  std::vector<Line> lines_;  ///< the header first
  std::vector<std::string> heads_;
  char separator_ = ',';
};

template <class Entry>
void check_names(const SiteFile& file, const std::vector<Entry>& entries, const std::vector<std::size_t>& lines) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name.empty()) file.fail(lines[i], "no name");
    if (!seen.insert(entries[i].name).second) file.fail(lines[i], "the name '" + entries[i].name + "' comes twice");
  }
}

}  // namespace

std::vector<Transmitter> read_transmitters(const std::string& path) {
  const SiteFile file(path);
  const Column name = file.column({"name", "transmitter", "tx", "channel"});
  const Column frequency = file.column({"frequency", "freq", "f"});
  const Column bandwidth = file.column({"bandwidth", "bw", "width"});
  const Column power = file.column({"power", "p"});
  file.need(name, "name");
  file.need(frequency, "frequency");
  std::vector<Transmitter> transmitters;
  std::vector<std::size_t> lines;
  const std::vector<SiteFile::Line>& entries = file.entries();
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const auto fields = file.fields(entries[i], file.needed_fields({name, frequency}));
    Transmitter tx;
    tx.name = fields[static_cast<std::size_t>(name.index)];
    tx.frequency = file.value(entries[i], fields, frequency, "frequency");
    if (tx.frequency <= 0) file.fail(entries[i].number, "the frequency must be above 0");
    if (bandwidth.index >= 0 && static_cast<std::size_t>(bandwidth.index) < fields.size() &&
        !fields[static_cast<std::size_t>(bandwidth.index)].empty()) {
      tx.bandwidth = file.value(entries[i], fields, bandwidth, "bandwidth");
      if (tx.bandwidth < 0) file.fail(entries[i].number, "the bandwidth must be 0 or more");
    }
    if (power.index >= 0 && static_cast<std::size_t>(power.index) < fields.size())
      tx.power = fields[static_cast<std::size_t>(power.index)];
    transmitters.push_back(std::move(tx));
    lines.push_back(entries[i].number);
  }
  check_names(file, transmitters, lines);
  return transmitters;
}

std::vector<Receiver> read_receivers(const std::string& path) {
  const SiteFile file(path);
  const Column name = file.column({"name", "receiver", "rx", "channel"});
  const Column frequency = file.column({"frequency", "freq", "f"});
  const Column bandwidth = file.column({"bandwidth", "bw", "width"});
  file.need(name, "name");
  file.need(frequency, "frequency");
  file.need(bandwidth, "bandwidth");
  std::vector<Receiver> receivers;
  std::vector<std::size_t> lines;
  const std::vector<SiteFile::Line>& entries = file.entries();
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const auto fields = file.fields(entries[i], file.needed_fields({name, frequency, bandwidth}));
    Receiver rx;
    rx.name = fields[static_cast<std::size_t>(name.index)];
    rx.frequency = file.value(entries[i], fields, frequency, "frequency");
    rx.bandwidth = file.value(entries[i], fields, bandwidth, "bandwidth");
    if (rx.frequency <= 0) file.fail(entries[i].number, "the frequency must be above 0");
    if (rx.bandwidth < 0) file.fail(entries[i].number, "the bandwidth must be 0 or more");
    if (rx.bandwidth >= 2 * rx.frequency)
      file.fail(entries[i].number, "the band reaches 0 Hz: the bandwidth must be below twice the frequency");
    receivers.push_back(std::move(rx));
    lines.push_back(entries[i].number);
  }
  check_names(file, receivers, lines);
  return receivers;
}

}  // namespace carmix
