// The record is read as the design record writes it: a header line
// "MATCHCHART DESIGN, <when>, Z0 = <value> OHMS", perhaps the file the load
// was typed in from with its points as typed, "LOAD" and the load table,
// then "SECTION <n> KEPT: <title>, <NAME> = <value> <UNIT>, ..." lines each
// with its table, "SECTION DISCARDED: ..." lines, and "END OF DESIGN ...".
// Values are typed as the record writes them; the tables after the load are
// what the dialogue works out again, so they are passed over. Every entry
// must end with its check line (record_check.hpp) and match it; the last
// design is read from its own entries alone, in their order, so that
// entries of another run written between them are passed over whole.
#include "programs/matchchart/design_replay.hpp"

#include <cmath>
#include <fstream>
#include <optional>

#include "number_text/number_text.hpp"
#include "programs/matchchart/apply_section.hpp"
#include "programs/matchchart/impedance_table.hpp"
#include "programs/matchchart/record_check.hpp"

namespace matchchart {
namespace {

// Turns the text of a record into the prompts and typed answers that repeat its last design. The
// file's text is loaded up to a size limit, cut into lines, and walked once with a single line
// index that the header, load and section steps share and move forward. Those steps must run in
// that order, because each starts where the one before stopped and appends to the same answer
// list. A mismatch throws DesignRecordError with the file name and, once a header has been found,
// the current line.
constexpr std::size_t kLargestRecord = 64u << 20;
constexpr std::string_view kHeader = "MATCHCHART DESIGN, ";
constexpr std::string_view kSource = "LOAD FROM FILE ";
constexpr std::string_view kTypedAs = ", TYPED AS: ";
constexpr std::string_view kKept = " KEPT: ";

// substr clamps to the end of the text, so a text shorter than the start compares unequal instead
// of reading past its end.
bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

/// One question a section asks: a value ("C = 10 PF" answers "WHAT IS VALUE
/// (IN PF)" with 10), or a choice of words ("STEP DOWN" answers "STEP UP
/// OR DOWN (U OR D)" with D).
struct Question {
  const char* prompt;
  const char* name;  ///< the value's name in the record; nullptr for a choice
  // The null defaults let a value question be written with just its prompt and name; the four
  // choice fields are read only when name is null.
  const char* first_word = nullptr;   ///< the choice's two spellings in the record
  const char* first_answer = nullptr;
  const char* second_word = nullptr;
  const char* second_answer = nullptr;
};

// The order of each list matters twice: read_section matches it by position against the items of a
// KEPT line, and the answers go out in the same order.
std::vector<Question> questions_of(SectionKind kind) {
  const Question C_value{"WHAT IS VALUE OF C (IN PF)", "C"};
  const Question L_value{"WHAT IS VALUE OF L (IN UH)", "L"};
  const Question line_impedance{"WHAT IS LINE IMPEDANCE (OHMS)", "ZL"};
  const Question length{"WHAT IS LENGTH (IN INCHES)", "LENGTH"};
  switch (kind) {
    case SectionKind::SeriesC: return {{"WHAT IS VALUE (IN PF)", "C"}};
    case SectionKind::SeriesL: return {{"WHAT IS VALUE (IN UH)", "L"}};
    case SectionKind::SeriesTunedSeriesLC:
    case SectionKind::SeriesTunedParallelLC:
    case SectionKind::ShuntTunedSeriesLC:
    case SectionKind::ShuntTunedParallelLC: return {C_value, L_value};
    case SectionKind::SeriesLine: return {line_impedance, {"WHAT IS VELOCITY FACTOR", "VELOCITY FACTOR"}, length};
    case SectionKind::ShuntC: return {C_value};
    case SectionKind::ShuntL: return {L_value};
    case SectionKind::ShuntLine:
      // The stub's letter is asked on a line of its own, after its question.
      return {line_impedance, {"WHAT IS LINE VELOCITY FACTOR", "VELOCITY FACTOR"}, length,
              {"", nullptr, "OPEN STUB", "O", "SHORTED STUB", "S"}};
    case SectionKind::Transformer:
      return {{"STEP UP OR DOWN (U OR D)", nullptr, "STEP UP", "U", "STEP DOWN", "D"},
              {"WHAT TRANSFORMATION RATIO", "RATIO"}};
    case SectionKind::SeriesR:
    case SectionKind::ShuntR: return {{"WHAT VALUE OF R", "R"}};
  }
  return {};
}

/// A number as the record writes it, to be typed as it stands.
bool is_number(std::string_view word) {
  if (word.empty() || word.size() > 40) return false;
  float value = 0;
  std::string_view digits = word.front() == '+' ? word.substr(1) : word;
  if (digits.empty()) return false;
  auto [end, error] = number_text::parse(digits.data(), digits.data() + digits.size(), value);
  // The whole word must be consumed, so "10PF" is refused although it begins with a number, and a
  // value that is not finite is refused too.
  return error == std::errc() && end == digits.data() + digits.size() && std::isfinite(value);
}

// Always returns at least one part, since a text without the separator, even an empty one, comes
// back whole. That is why read_section may use items[0] unchecked. The parts are views into the
// caller's text.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t start = at;
    while (at < text.size() && text[at] != ' ') ++at;
    // Trailing spaces leave start equal to at, and this check keeps them from adding an empty
    // word.
    if (at > start) out.push_back(text.substr(start, at - start));
  }
  return out;
}

class RecordReader {
 public:
  RecordReader(std::string_view text, const std::string& name) : name_(name) {
    std::vector<std::string_view> file;
    for (std::string_view line : split(text, "\n")) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      file.push_back(line);
    }
    if (!file.empty() && file.back().empty()) file.pop_back();  // the last line's end
    take_last_design(file);
  }

  DesignReplay read() {
    at_ = 0;
    read_header();
    read_load();
    answer("ARE YOU SATISFIED (Y=YES)", "Y");
    answer("PRINT LOAD VALUES ON PRINTER (Y=YES)", "N");
    while (at_ < lines_.size() && !starts_with(lines_[at_], "END OF DESIGN")) {
      std::string_view line = lines_[at_];
      std::size_t kept = line.find(kKept);
      if (starts_with(line, "SECTION ") && kept != std::string_view::npos) read_section(line.substr(kept + kKept.size()));
      ++at_;
    }
    return std::move(replay_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    const std::size_t line = at_ < numbers_.size() ? numbers_[at_] : numbers_.empty() ? 1 : numbers_.back() + 1;
    fail_at(line, what);
  }
  [[noreturn]] void fail_at(std::size_t line, const std::string& what) const {
    throw DesignRecordError(name_, static_cast<std::int64_t>(line), what);
  }

  /// One entry of the file: its lines (without leading blank lines) and
  /// the check line that closes it (0-based line numbers).
  struct Entry {
    std::size_t first = 0;
    std::size_t check = 0;
    EntryCheck sum;
  };

  /// Splits the file into checked entries, refusing one that is cut short
  /// or changed, and keeps the lines of the last design's own entries, in
  /// order, with their line numbers: entries of other designs written at
  /// the same time are passed over whole.
  void take_last_design(const std::vector<std::string_view>& file) {
    std::vector<Entry> entries;
    std::size_t first = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
      if (!starts_with(file[i], kCheckStart)) continue;
      std::optional<EntryCheck> sum = read_check_line(file[i]);
      if (!sum) fail_at(i + 1, "'" + std::string(file[i].substr(0, 60)) + "' is not a check line (CHECK DESIGN N CRC)");
      while (first < i && file[first].empty()) ++first;
      // An older design without check lines before this entry's own start
      // is passed over: only a design that starts in the entry is checked.
      for (std::size_t j = i; j-- > first;)
        if (starts_with(file[j], kHeader)) {
          first = j;
          break;
        }
      std::string entry;
      for (std::size_t j = first; j < i; ++j) entry.append(file[j]).push_back('\n');
      if (first == i || entry_crc(entry, sum->design, sum->number) != sum->crc)
        fail_at(i + 1, "the entry that this line closes is not as it was written (its check does not match): "
                       "it was changed, or cut short, after it was written");
      entries.push_back({first, i, *sum});
      first = i + 1;
    }
    while (first < file.size() && file[first].empty()) ++first;
    std::optional<std::size_t> header;
    for (std::size_t e = 0; e < entries.size(); ++e)
      if (entries[e].sum.number == 1 && starts_with(file[entries[e].first], kHeader)) header = e;
    if (first < file.size()) {
      if (!entries.empty())
        fail_at(first + 1, "this entry has no check line after it: it was cut short (a run ended while "
                           "writing it?) or added by hand");
      for (std::size_t j = file.size(); j-- > first;)
        if (starts_with(file[j], kHeader))
          fail_at(j + 1, "the design has no check lines: it was not written whole by this version of "
                         "matchchart, so it cannot be typed in");
    }
    if (!header) fail_file("holds no design (a design starts with a line 'MATCHCHART DESIGN, ...')");
    const std::string& design = entries[*header].sum.design;
    int expected = 1;
    for (std::size_t e = *header; e < entries.size(); ++e) {
      const Entry& entry = entries[e];
      if (entry.sum.design != design) continue;
      if (entry.sum.number != expected)
        fail_at(entry.check + 1, "entry " + std::to_string(entry.sum.number) + " of design " + design +
                                     " where entry " + std::to_string(expected) + " belongs: the design is not whole");
      ++expected;
      for (std::size_t j = entry.first; j < entry.check; ++j) {
        lines_.push_back(file[j]);
        numbers_.push_back(j + 1);
      }
    }
  }
  [[noreturn]] void fail_file(const std::string& what) const { throw DesignRecordError(name_, 0, what); }

  void answer(const char* prompt, std::string text) { replay_.answers.push_back({prompt, std::move(text)}); }

  std::string number(std::string_view word, const char* what) const {
    if (!is_number(word)) fail(std::string(what) + " '" + std::string(word.substr(0, 40)) + "' is not a number");
    return std::string(word);
  }

  /// The value of a text is_number accepted.
  static float value_of(const std::string& text) {
    std::string_view digits = text.front() == '+' ? std::string_view(text).substr(1) : std::string_view(text);
    float value = 0;
    number_text::parse(digits.data(), digits.data() + digits.size(), value);
    return value;
  }

  void read_header() {
    std::string_view line = lines_[at_];
    std::size_t z0 = line.rfind(", Z0 = ");
    // The size is used only once ", Z0 = " has been found, so the line has at least 7 characters
    // and size() - 5 cannot wrap around.
    if (z0 == std::string_view::npos || line.substr(line.size() - 5) != " OHMS")
      fail("the design's first line ends with ', Z0 = <ohms> OHMS'");
    // The 7 characters of ", Z0 = " and the 5 of " OHMS" are cut away: in ", Z0 = 50 OHMS", 14
    // characters long, 14 - 5 - 7 leaves the 2 of "50".
    std::string_view value = line.substr(z0 + 7, line.size() - 5 - (z0 + 7));
    answer("WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)", number(value, "Z0"));
    ++at_;
  }

  void read_load() {
    std::vector<TypedAnswer> typed;
    if (at_ < lines_.size() && starts_with(lines_[at_], kSource)) {
      std::string_view line = lines_[at_];
      // The search runs from the end, so a file name that itself contains ", TYPED AS: " stays
      // whole.
      std::size_t as = line.rfind(kTypedAs);
      if (as == std::string_view::npos) fail("the load's file has no ', TYPED AS: ' points after it");
      replay_.load_file = std::string(line.substr(kSource.size(), as - kSource.size()));
      for (std::string_view point : split(line.substr(as + kTypedAs.size()), "; ")) {
        std::vector<std::string_view> parts = words(point);
        // A wrong number of words and a missing comma both end as npos, so one check refuses both.
        // "430 25.4,15.1" gives the words "430" and "25.4,15.1", with the comma at 4.
        std::size_t comma = parts.size() == 2 ? parts[1].find(',') : std::string_view::npos;
        if (comma == std::string_view::npos) fail("a point typed as '" + std::string(point.substr(0, 40)) + "' is not F R,X");
        std::string F = number(parts[0], "the frequency"), R = number(parts[1].substr(0, comma), "the resistance"),
                    X = number(parts[1].substr(comma + 1), "the reactance");
        typed.push_back({"IN MHZ", F});
        typed.push_back({"", R + "," + X});
        // Filled only from the file line; for a load typed by hand, load and load_file stay empty.
        replay_.load.push_back({value_of(F), {value_of(R), value_of(X)}});
      }
      ++at_;
    }
    if (at_ >= lines_.size() || lines_[at_] != "LOAD") fail("'LOAD' and the load table come after the design's first line");
    ++at_;
    if (at_ < lines_.size() && lines_[at_] == kImpedanceHeading) ++at_;
    std::vector<TypedAnswer> table;
    for (; at_ < lines_.size(); ++at_) {
      std::vector<std::string_view> row = words(lines_[at_]);
      // The first line that is not three words led by a number ends the table, and at_ stays on it
      // for the section loop. A row that starts well but has a bad second or third word is an
      // error, not the end.
      if (row.size() != 3 || !is_number(row[0])) break;
      table.push_back({"IN MHZ", number(row[0], "the frequency")});
      table.push_back({"", number(row[1], "the resistance") + "," + number(row[2], "the reactance")});
    }
    // The points as typed win because the table can be rounded: 25.438097 may stand there as
    // 25.438. The table is then used only for its number of points.
    std::vector<TypedAnswer>& points = typed.empty() ? table : typed;
    // Each point takes two answers, the frequency and then "R,X", so four answers mean two points.
    const std::size_t count = points.size() / 2;
    if (count < 1 || count > kMostLoadPoints) fail("the load table holds " + std::to_string(count) + " points, not 1 to 10");
    if (!typed.empty() && typed.size() != table.size()) fail("the load's points as typed are not those of its table");
    // The count must go out before the points, which is why they were gathered in a list of their
    // own first.
    answer("HOW MANY FREQUENCIES (1-10)", std::to_string(count));
    for (TypedAnswer& a : points) replay_.answers.push_back(std::move(a));
  }

  void read_section(std::string_view text) {
    std::vector<std::string_view> items = split(text, ", ");
    std::optional<SectionKind> kind;
    for (int k = 1; k <= 13; ++k) {
      auto candidate = static_cast<SectionKind>(k);
      // The first four characters of a title are not part of the name in the record, so they are
      // skipped before comparing.
      if (items[0] == std::string_view(section_title(candidate)).substr(4)) kind = candidate;
    }
    if (!kind) fail("'" + std::string(items[0].substr(0, 40)) + "' is not a section");
    // The enumerator's value doubles as the menu number: SERIES INDUCTOR and its fellows are
    // answered by the number of their kind, not by the section's place in the record.
    answer("WHAT IS YOUR CHOICE (1-15)", std::to_string(static_cast<int>(*kind)));
    std::vector<Question> questions = questions_of(*kind);
    // The title is one item more than the answers: "TRANSFORMER, STEP UP, RATIO = 1.5" has 3 items
    // for 2 questions. The loop below indexes items[q + 1] on the strength of this check.
    if (items.size() != questions.size() + 1)
      fail(std::string(items[0]) + " takes " + std::to_string(questions.size()) + " values, not " +
           std::to_string(items.size() - 1));
    for (std::size_t q = 0; q < questions.size(); ++q) {
      const Question& question = questions[q];
      std::string_view item = items[q + 1];
      if (question.name == nullptr) {
        if (item == question.first_word) answer(question.prompt, question.first_answer);
        else if (item == question.second_word) answer(question.prompt, question.second_answer);
        else fail("'" + std::string(item.substr(0, 40)) + "' where " + question.first_word + " or " +
                  question.second_word + " belongs");
        continue;
      }
      std::string start = std::string(question.name) + " = ";
      if (!starts_with(item, start)) fail("'" + std::string(item.substr(0, 40)) + "' where " + question.name + " = belongs");
      std::vector<std::string_view> value = words(item.substr(start.size()));
      if (value.empty()) fail(std::string(question.name) + " has no value");
      // Only the first word is typed, so "C = 12.5 PF" answers "12.5"; the unit after it is not
      // compared.
      answer(question.prompt, number(value[0], question.name));
    }
    answer("", "1");  // good value: keep and proceed
  }

  std::string name_;
  std::vector<std::string_view> lines_;
  std::vector<std::size_t> numbers_;  ///< the file's line number of each of lines_
  std::size_t at_ = 0;
  DesignReplay replay_;
};

}  // namespace

// The reader is a temporary that is gone when the call returns, so its views need the text no
// longer than that.
DesignReplay replay_design(std::string_view text, const std::string& name) { return RecordReader(text, name).read(); }

DesignReplay read_design_record(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DesignRecordError(path, 0, "cannot be opened for reading");
  std::string text;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestRecord) throw DesignRecordError(path, 0, "larger than 64 MiB; not a design record");
  }
  if (in.bad()) throw DesignRecordError(path, 0, "cannot be read");
  return replay_design(text, path);
}

}  // namespace matchchart
