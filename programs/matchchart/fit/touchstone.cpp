// The reader works line by line: "!" starts a comment anywhere, "#" is the
// option line, "[" a version 2 keyword, anything else data. Data is a stream
// of numbers taken three at a time (frequency and a pair), so a line may hold
// several values and a point may run over lines. Every sample is turned into
// an impedance while the file is read, so that a file whose data has no
// impedance is refused at its line rather than when a point is chosen.
#include "programs/matchchart/fit/touchstone.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <limits>
#include <optional>
#include <numbers>

#include "portable_math/elementary.hpp"
#include "number_text/number_text.hpp"

namespace matchchart {
namespace {

// Turns the text of a one-port Touchstone file into samples that each carry a frequency in MHz,
// the value as written and its impedance, and then picks load points from them. A single-use
// reader walks the lines, and its current place in the file decides what a line may be; settings
// that affect the samples are fixed before the first one is taken. The checks made while reading,
// above all strictly rising frequencies, are what the later search and interpolation rely on.
// Conversion to an impedance is shared by reading and interpolation, and each caller adds the file
// name and line to a failure.
constexpr std::size_t kLargestFile = 64u << 20;
/// A sample takes at least six bytes ("0 0 0\n"), so no file read holds more.
constexpr double kMostSamples = static_cast<double>(kLargestFile / 6);
/// The largest magnitude the program's 32-bit arithmetic holds.
constexpr double kLargestFloat = std::numeric_limits<float>::max();
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The views point into the caller's text and hold only as long as it does.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at > start) out.push_back(text.substr(start, at - start));
  }
  return out;
}

/// A printable form of a word from the file, however broken its bytes.
std::string shown(std::string_view word) {
  std::string out;
  // The limit of 40 counts bytes of the word, not of the output, where an unprintable byte takes
  // four characters, such as \x07.
  for (char c : word.substr(0, 40)) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  if (word.size() > 40) out += "...";
  return out;
}

// Accepts a word only if it is a number to its last character, so "50ohm" gives nothing;
// infinities and NaN give nothing either. A leading plus sign is taken off before parsing.
std::optional<double> number_word(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double value = 0;
  auto [end, error] = number_text::parse(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

/// Why a value of the file stands for no impedance: "reflection 1 at 435.0
/// MHz is an open circuit, ..."; the caller says which file and line.
struct NoImpedance {
  // Holds no file or line, because the same failure can come from a sample on a known line or from
  // an interpolated point that has none.
  std::string reason;
};

/// The load impedance in ohms that `value` of the file's parameter stands
/// for at `F` MHz. Throws NoImpedance.
Complex impedance_of(const TouchstoneData& data, double F, Complex value) {
  const double R0 = data.reference;
  // Version 1 holds Y and Z normalised to the reference; version 2 in ohms and siemens.
  const double scale = data.version == 1 ? R0 : 1;
  Complex Z;
  switch (data.parameter) {
    case TouchstoneParameter::S:
      // The formula below divides by 1 - value, so exactly 1 has to be caught first.
      if (value == Complex(1, 0))
        throw NoImpedance{"reflection 1 at " + message_number(F) + " MHz is an open circuit, with no finite impedance"};
      // With a reference of 50 ohms, a reflection of 0 gives 50 ohms, 0.5 gives 150 and -1 gives
      // 0.
      Z = R0 * (1.0 + value) / (1.0 - value);
      break;
    case TouchstoneParameter::Z:
      Z = value * scale;
      break;
    case TouchstoneParameter::Y:
      if (value == Complex(0, 0))
        throw NoImpedance{"admittance 0 at " + message_number(F) + " MHz is an open circuit, with no finite impedance"};
      // At a 50 ohm reference, a version 1 value of 2 means 50 / 2 = 25 ohms; in version 2 a value
      // of 0.02 siemens means 1 / 0.02 = 50 ohms.
      Z = scale / value;
      break;
  }
  // Written as a negated "not above" so that NaN, for which every comparison is false, is refused
  // along with infinity. The narrowing to float for a load point depends on this bound.
  if (!(std::abs(Z.real()) <= kLargestFloat && std::abs(Z.imag()) <= kLargestFloat))
    throw NoImpedance{"the impedance at " + message_number(F) + " MHz is too large for matchchart's 32-bit arithmetic"};
  return Z;
}

// Holds everything one pass over a file needs. An object reads one file only: the result is moved
// out at the end, and the line count and place are not reset.
class Reader {
 public:
  explicit Reader(const std::string& name) { data_.name = name; }

  TouchstoneData read(std::string_view text) {
    check_extension();
    // Editors on some systems start a UTF-8 text file with a byte-order mark.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::size_t at = 0;
    // The test is "<=" so that empty text still counts as one line. Text ending in a newline gives
    // one extra empty line, which is skipped.
    while (at <= text.size() && place_ != Place::Ended) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      // Counted before the line is read, so messages number lines from 1 and blank or comment
      // lines count as well.
      ++line_;
      read_line(text.substr(at, end - at));
      at = end + 1;
    }
    finish();
    return std::move(data_);
  }

 private:
  /// Where the reader is in the file. A version 1 file goes from Start to
  /// Header at its first line and stays there; a version 2 file passes
  /// through Information and AwaitingReference only from Header, and
  /// reaches NetworkData and Ended in that order.
  enum class Place {
    Start,              ///< nothing read yet
    Header,             ///< option line and keywords (version 1: data too)
    Information,        ///< inside [Begin Information] ... [End Information]
    AwaitingReference,  ///< after a [Reference] with its value on the next line
    NetworkData,        ///< between [Network Data] and [End]
    Ended,              ///< after [End]; the rest of the file is not read
  };

  [[noreturn]] void fail_at(int line, const std::string& what) const {
    throw TouchstoneError(data_.name, line, what);
  }
  [[noreturn]] void fail(const std::string& what) const { fail_at(line_, what); }
  [[noreturn]] void fail_file(const std::string& what) const {
    throw TouchstoneError(data_.name, 0, what);
  }

  /// A ".s2p" is a two-port file, whatever it holds; ".s1p", ".z1p", ".y1p",
  /// ".ts" and names without such an ending are read.
  void check_extension() const {
    // Despite its name this holds the upper-case form, which is why the comparisons below use
    // capitals.
    std::string lower = upper(data_.name);
    std::size_t dot = lower.rfind('.');
    if (dot == std::string::npos) return;
    std::string ending = lower.substr(dot + 1);
    if (ending.size() >= 3 && (ending[0] == 'S' || ending[0] == 'Y' || ending[0] == 'Z') &&
        ending.back() == 'P') {
      // The characters between the first and the last letter: "S12P" gives "12" and is refused,
      // while "STEP" gives "TE", which is no number, and is let through.
      std::string ports = ending.substr(1, ending.size() - 2);
      if (!ports.empty() && std::all_of(ports.begin(), ports.end(), ::isdigit) && ports != "1")
        fail_file("a file of " + ports + " ports; matchchart reads one-port files (.s1p)");
    }
  }

  void read_line(std::string_view line) {
    // The comment goes before the trimming, so a line holding only a comment ends up empty and
    // leaves the reader's place unchanged.
    std::size_t comment = line.find('!');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    line = trimmed(line);
    if (line.empty()) return;
    switch (place_) {
      case Place::Information:
        // Within the information block every other line is dropped unread, even one that looks
        // like data or an option line. Text after the closing keyword is ignored.
        if (line.front() == '[' && upper(line).rfind("[END INFORMATION]", 0) == 0) place_ = Place::Header;
        return;
      case Place::AwaitingReference:
        // The first line that is not blank after a bare [Reference] is taken as its value,
        // whatever it starts with.
        read_reference(line);
        place_ = Place::Header;
        return;
      case Place::Start:
      case Place::Header:
      case Place::NetworkData:
      case Place::Ended:
        break;
    }
    // Remembered before the place changes, since [Version] is accepted only as the first line with
    // content; blank lines and comments may stand before it.
    const bool first = place_ == Place::Start;
    if (first) place_ = Place::Header;
    if (line.front() == '#') read_option_line(line.substr(1));
    else if (line.front() == '[') read_keyword(line, first);
    else read_data(line);
  }

  void read_option_line(std::string_view options) {
    if (option_line_ != 0) fail("a second option line; a file has one");
    // Unit, format, parameter and reference are applied as each sample is taken, so a change after
    // data would leave earlier samples converted by other rules.
    if (!data_.samples.empty() || !pending_.empty()) fail("the option line comes after data");
    option_line_ = line_;
    bool unit = false, parameter = false, format = false, reference = false;
    // Items may come in any order, but each kind at most once; the flag is separate from the value
    // because a default cannot be told from a written one.
    auto once = [&](bool& seen, const char* what) {
      if (seen) fail(std::string("two ") + what + " in the option line");
      seen = true;
    };
    std::vector<std::string_view> items = words(options);
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::string item = upper(items[i]);
      if (item == "HZ" || item == "KHZ" || item == "MHZ" || item == "GHZ") {
        once(unit, "frequency units");
        to_MHz_ = item == "HZ" ? 1e-6 : item == "KHZ" ? 1e-3 : item == "MHZ" ? 1 : 1e3;
        unit_ = item == "HZ" ? "Hz" : item == "KHZ" ? "kHz" : item == "MHZ" ? "MHz" : "GHz";
      } else if (item == "S" || item == "Y" || item == "Z") {
        once(parameter, "parameters");
        data_.parameter = item == "S"   ? TouchstoneParameter::S
                          : item == "Y" ? TouchstoneParameter::Y
                                        : TouchstoneParameter::Z;
      } else if (item == "H" || item == "G") {
        fail("parameter " + item + " belongs to two-port files; a one-port file holds S, Y or Z");
      } else if (item == "MA" || item == "DB" || item == "RI") {
        once(format, "data formats");
        data_.format = item == "MA" ? TouchstoneFormat::MA
                       : item == "DB" ? TouchstoneFormat::DB
                                      : TouchstoneFormat::RI;
      } else if (item == "R") {
        once(reference, "references");
        std::optional<double> value = i + 1 < items.size() ? number_word(items[i + 1]) : std::nullopt;
        if (!value) fail("R in the option line needs the reference resistance after it, as in R 50");
        if (*value <= 0) fail("reference resistance " + message_number(*value) + " ohms is not above 0");
        data_.reference = *value;
        // Steps over the resistance, which would otherwise be read as an option of its own and
        // refused.
        ++i;
      } else {
        fail("'" + shown(items[i]) +
             "' in the option line; it takes Hz, kHz, MHz or GHz, S, Y or Z, MA, DB or RI, and R <ohms>");
      }
    }
  }

  /// A keyword line; `first` when nothing came before it in the file.
  void read_keyword(std::string_view line, bool first) {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) fail("'" + shown(line) + "' has no closing ]");
    std::string written = shown(line.substr(0, close + 1));
    std::string keyword = upper(line.substr(0, close + 1));
    std::string_view argument = trimmed(line.substr(close + 1));
    if (keyword == "[VERSION]") {
      if (!first) fail("[Version] must come before everything else");
      std::string value(argument);
      if (value != "2.0" && value != "2.1") fail("[Version] " + shown(value) + "; this reader takes 2.0 and 2.1");
      // Set before any other line with content is handled, so the later checks on keywords and
      // data can depend on it.
      data_.version = 2;
      return;
    }
    if (data_.version != 2) fail(written + " in a version 1 file; keywords need [Version] 2.0 first");
    // No setting can change between two samples, because [End] is the only keyword allowed here.
    if (place_ == Place::NetworkData && keyword != "[END]") fail(written + " inside the network data; [End] closes it first");
    if (keyword == "[NUMBER OF PORTS]") {
      std::optional<double> ports = number_word(argument);
      if (!ports || *ports != std::floor(*ports) || *ports < 1)
        fail("[Number of Ports] needs a whole number, not '" + shown(argument) + "'");
      if (*ports != 1) {
        char count[32];
        std::snprintf(count, sizeof count, "%.0f", *ports);
        fail(std::string("a file of ") + count + " ports; matchchart reads one-port files");
      }
      ports_given_ = true;
    } else if (keyword == "[REFERENCE]") {
      reference_line_ = line_;
      // The value is then expected on a later line; the line of the keyword is kept so that a file
      // ending before it is refused there.
      if (argument.empty()) place_ = Place::AwaitingReference;
      else read_reference(argument);
    } else if (keyword == "[NUMBER OF FREQUENCIES]") {
      std::optional<double> count = number_word(argument);
      if (!count || *count != std::floor(*count) || *count < 1)
        fail("[Number of Frequencies] needs a whole number above 0, not '" + shown(argument) + "'");
      // Checked while still a double, so that the cast below cannot overflow. The bound is
      // 67108864 / 6, or 11184810 samples.
      if (*count > kMostSamples)
        fail("[Number of Frequencies] " + shown(argument) + " is more than a file of at most 64 MiB can hold");
      frequencies_ = static_cast<std::size_t>(*count);
      frequencies_line_ = line_;
    } else if (keyword == "[MATRIX FORMAT]") {
      // One port has one matrix element: full, lower and upper are the same.
      std::string value = upper(argument);
      if (value != "FULL" && value != "LOWER" && value != "UPPER")
        fail("[Matrix Format] takes Full, Lower or Upper, not '" + shown(argument) + "'");
    } else if (keyword == "[NETWORK DATA]") {
      if (option_line_ == 0) fail("[Network Data] before the option line (# GHz S MA R 50)");
      if (!ports_given_) fail("[Network Data] before [Number of Ports] 1");
      // From here on lines of data are accepted; the option line and the port count are known to
      // have been given.
      place_ = Place::NetworkData;
    } else if (keyword == "[END]") {
      if (place_ != Place::NetworkData) fail("[End] without [Network Data] before it");
      place_ = Place::Ended;
    } else if (keyword == "[BEGIN INFORMATION]") {
      place_ = Place::Information;
    } else if (keyword == "[NOISE DATA]" || keyword == "[TWO-PORT DATA ORDER]" ||
               keyword == "[NUMBER OF NOISE FREQUENCIES]" || keyword == "[MIXED-MODE ORDER]") {
      fail(written + " belongs to files of more than one port");
    } else {
      fail("unknown keyword " + written);
    }
  }

  void read_reference(std::string_view argument) {
    std::vector<std::string_view> items = words(argument);
    if (items.size() != 1) fail("[Reference] of a one-port file holds one resistance, not '" + shown(argument) + "'");
    std::optional<double> value = number_word(items[0]);
    if (!value) fail("[Reference] needs a resistance in ohms, not '" + shown(items[0]) + "'");
    if (*value <= 0) fail("reference resistance " + message_number(*value) + " ohms is not above 0");
    // The same field as R in the option line, so whichever comes later in the file holds.
    data_.reference = *value;
  }

  void read_data(std::string_view line) {
    if (data_.version == 2 && place_ != Place::NetworkData) fail("data before [Network Data]");
    for (std::string_view word : words(line)) {
      std::optional<double> value = number_word(word);
      if (!value) fail("'" + shown(word) + "' is not a number");
      // A point may run over several lines, and messages about its impedance or missing values
      // name the line where it began.
      if (pending_.empty()) pending_line_ = line_;
      pending_.push_back(*value);
      if (pending_.size() == 3) take_sample();
    }
  }

  /// The three values pending as one sample, refused at the line it began on
  /// when it has no impedance.
  void take_sample() {
    // The unit is applied once here; from this point frequencies are in MHz, so 0.435 with the
    // default GHz becomes 435.
    double F = pending_[0] * to_MHz_;
    if (F < 0) fail("frequency " + message_number(F) + " MHz is negative");
    if (!(F <= kLargestFloat))
      fail("frequency " + message_number(pending_[0]) + " " + unit_ +
           " is too large for matchchart's 32-bit arithmetic");
    // Equal frequencies are refused too. The binary search needs the order, and the interpolation
    // divides by the difference between neighbours.
    if (!data_.samples.empty() && !(F > data_.samples.back().F))
      fail("frequency " + message_number(F) + " MHz not above the previous " +
           message_number(data_.samples.back().F) + " MHz");
    double a = pending_[1], b = pending_[2];
    Complex value;
    switch (data_.format) {
      case TouchstoneFormat::RI: value = {a, b}; break;
      case TouchstoneFormat::MA: value = portable_math::polar(a, b * std::numbers::pi / 180); break;
      // Decibels of magnitude, hence the division by 20: -20 dB gives 0.1. Angles are in degrees
      // in the file and radians in the call.
      case TouchstoneFormat::DB: value = portable_math::polar(portable_math::pow(10.0, a / 20), b * std::numbers::pi / 180); break;
    }
    // Finite words can still overflow here, as a large decibel figure does when raised to a power
    // of ten.
    if (!std::isfinite(value.real()) || !std::isfinite(value.imag()))
      fail("the value at " + message_number(F) + " MHz is too large");
    Complex Z;
    try {
      Z = impedance_of(data_, F, value);
    } catch (const NoImpedance& e) {
      fail_at(pending_line_, e.reason);
    }
    data_.samples.push_back({F, value, Z, pending_line_});
    // Without this the next number would be a fourth value and no further sample would ever be
    // taken.
    pending_.clear();
  }

  // Checks what can be known only at the end of the text. An unfinished block or point is reported
  // before the general lack of data, so the message names the nearer cause.
  void finish() {
    if (place_ == Place::Information) fail_file("[Begin Information] has no [End Information]");
    if (place_ == Place::AwaitingReference) fail_at(reference_line_, "[Reference] has no resistance after it");
    if (!pending_.empty()) {
      fail_at(pending_line_, "a point of " + std::to_string(pending_.size()) +
                                 (pending_.size() == 1 ? " value" : " values") +
                                 "; a one-port point is a frequency and two values");
    }
    if (data_.version == 2 && place_ == Place::Header) fail_file("no [Network Data]");
    if (data_.version == 2 && place_ == Place::NetworkData) fail_file("[Network Data] has no [End]");
    if (data_.samples.empty()) fail_file("no network data");
    // 0 means that no count was given, since the keyword refuses anything below 1.
    if (frequencies_ != 0 && frequencies_ != data_.samples.size()) {
      fail_at(frequencies_line_, "[Number of Frequencies] is " + std::to_string(frequencies_) +
                                     " but the data holds " + std::to_string(data_.samples.size()));
    }
  }

  TouchstoneData data_;
  Place place_ = Place::Start;
  int line_ = 0;
  // GHz applies when the option line is absent or names no unit; this factor and the unit's name
  // below must be changed together.
  double to_MHz_ = 1e3;
  const char* unit_ = "GHz";  ///< as the option line names it, for messages
  int option_line_ = 0;  ///< 0 until the option line is read
  bool ports_given_ = false;
  std::size_t frequencies_ = 0;
  int frequencies_line_ = 0;
  int reference_line_ = 0;
  // The numbers of the point being read, at most three, and emptied when they become a sample.
  std::vector<double> pending_;
  int pending_line_ = 0;
};

}  // namespace

// Makes a whole number look like a measured one in messages: 435 becomes "435.0". Text with a
// point or an exponent stays as it is, and the "n" leaves "inf" and "nan" alone.
std::string message_number(double value) {
  std::string out = number_text::shortest(value);
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

TouchstoneData parse_touchstone(std::string_view text, const std::string& name) {
  return Reader(name).read(text);
}

TouchstoneData read_touchstone(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TouchstoneError(path, 0, "cannot be opened for reading");
  std::string text;
  char block[65536];
  // The last block is usually short, which makes the read fail although bytes arrived; the count
  // keeps that block, and the next attempt yields none and ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    // Tested after each block, so an oversized file is given up at most one block beyond the limit
    // instead of being loaded whole.
    if (text.size() > kLargestFile) throw TouchstoneError(path, 0, "larger than 64 MiB; not a one-port file");
  }
  if (in.bad()) throw TouchstoneError(path, 0, "cannot be read");
  return parse_touchstone(text, path);
}

// Gives the stored impedance at a frequency of the file and interpolates between the two
// neighbours elsewhere. Frequencies outside the file are refused rather than extrapolated, and the
// negated range test refuses NaN as well.
Complex impedance_at(const TouchstoneData& data, double F) {
  const auto& samples = data.samples;
  if (samples.empty()) throw TouchstoneError(data.name, 0, "no network data");
  if (!(F >= samples.front().F && F <= samples.back().F))
    throw TouchstoneError(data.name, 0, message_number(F) + " MHz is outside the file's range, " +
                          message_number(samples.front().F) + " to " + message_number(samples.back().F) +
                          " MHz");
  auto above = std::lower_bound(samples.begin(), samples.end(), F,
                                [](const TouchstoneSample& s, double f) { return s.F < f; });
  if (above->F == F) return above->Z;
  // There is always an element before this one: a frequency equal to the first sample's has
  // already returned, and a lower one was refused.
  auto below = above - 1;
  double t = (F - below->F) / (above->F - below->F);
  try {
    // The straight line is drawn between the file's own values, not the impedances. It can meet a
    // value with no impedance although neither neighbour does: halfway between reflections 1 +
    // 0.1i and 1 - 0.1i lies exactly 1.
    return impedance_of(data, F, below->value + (above->value - below->value) * t);
  } catch (const NoImpedance& e) {
    throw TouchstoneError(data.name, 0, e.reason);
  }
}

// Chooses in order of precedence: the listed frequencies, then an even spread of count points,
// then every sample. The limit applies only to the last. An even spread needs data with at least
// one sample, which parsing ensures.
std::vector<LoadPoint> select_load_points(const TouchstoneData& data, const std::vector<double>& at,
                                          int count, std::size_t limit) {
  std::vector<LoadPoint> points;
  auto take = [&](double F, Complex Z) {
    points.push_back({static_cast<float>(F), {static_cast<float>(Z.real()), static_cast<float>(Z.imag())}});
  };
  if (!at.empty()) {
    // The order of the list is kept, and a frequency listed twice gives two points.
    for (double F : at) take(F, impedance_at(data, F));
    return points;
  }
  const auto& samples = data.samples;
  if (count > 0) {
    double first = samples.front().F, last = samples.back().F;
    if (count > 1 && samples.size() < 2)
      throw TouchstoneError(data.name, 0, "one frequency only; it cannot be spread over " +
                            std::to_string(count) + " points");
    for (int k = 0; k < count; ++k) {
      // A single point sits in the middle of the range; four points over 420 to 450 MHz fall at
      // 420, 430, 440 and 450. The last is taken directly because rounding in the formula could
      // land just above the range and be refused.
      double F = count == 1 ? (first + last) / 2
                 : k == count - 1 ? last
                                  : first + (last - first) * k / (count - 1);
      take(F, impedance_at(data, F));
    }
    return points;
  }
  if (samples.size() > limit)
    throw TouchstoneError(data.name, 0, std::to_string(samples.size()) + " frequencies, more than " +
                          std::to_string(limit) + "; choose some with --points N or --at F1,F2,...");
  // The impedances were worked out during reading, so nothing is converted or interpolated again.
  for (const TouchstoneSample& sample : samples) take(sample.F, sample.Z);
  return points;
}

}  // namespace matchchart
