// The reader works line by line: "!" starts a comment anywhere, "#" is the
// option line, "[" a version 2 keyword, anything else data. Data is a stream
// of numbers taken a sample at a time (a frequency and eight numbers for a
// full matrix, six for a lower or upper one; five for a noise sample), so a
// line may hold several values and a sample may run over lines. In a
// version 1 file the noise block begins where a frequency is not above the
// last one of the network data. Every sample is turned into S-parameters
// while the file is read, so that data with none is refused at its line.
// Noise data is always magnitude and angle in degrees of Gamma_opt, and Rn
// normalised to the reference, in both versions.
#include "programs/matchchart/touchstone/network_file.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>

#include "number_text/number_text.hpp"
#include "portable_math/elementary.hpp"

namespace matchchart::touchstone {
namespace {

// 64 × 2^20 = 67,108,864 bytes. read_two_port applies this limit while it loads; text handed
// straight to parse_two_port is not measured against it.
constexpr std::size_t kLargestFile = 64u << 20;
/// A sample takes at least eighteen bytes ("0 0 0 0 0 0 0 0 0\n").
constexpr double kMostSamples = static_cast<double>(kLargestFile / 18);
// The UTF-8 mark some editors put before the text. Left in place it would stick to the first word,
// so that "#" or "[" would no longer be the first character of its line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
// char can hold for bytes above 127.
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

// The words are views into the given text, not copies, so that text must outlive the result. Runs
// of whitespace count as one separator, and blank text gives an empty list.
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
  // At most 40 bytes of the word are shown, each as itself or as a four-character escape such as
  // \x07, so a message stays short even when a binary file is read.
  std::string out;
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

// The whole word has to be a finite number: "12abc", an empty word and infinity give none. Code
// further on can therefore compare values without meeting a NaN from the file.
std::optional<double> number_word(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  double value = 0;
  auto [end, error] = number_text::parse(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// An absent value counts as false, so callers can pass the result of number_word unchecked; 2
// passes, 0 and 2.5 do not.
bool whole_above_zero(std::optional<double> value) { return value && *value == std::floor(*value) && *value >= 1; }

// Angles come in degrees and are turned to radians here. DB magnitudes are 20 log10 of the
// amplitude, so 20 dB gives 10^(20/20) = 10.
Complex complex_of(NumberFormat format, double a, double b) {
  switch (format) {
    case NumberFormat::RI: return {a, b};
    case NumberFormat::MA: return portable_math::polar(a, b * std::numbers::pi / 180);
    case NumberFormat::DB: return portable_math::polar(portable_math::pow(10.0, a / 20), b * std::numbers::pi / 180);
  }
  return {};
}

// Holds the state of one pass over one file. read moves file_ out and resets nothing, so a Reader
// serves for a single call; parse_two_port makes a new one each time.
class Reader {
 public:
  explicit Reader(const std::string& name) { file_.name = name; }

  NetworkFile read(std::string_view text) {
    check_extension();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::size_t at = 0;
    // With "<=" a text that ends in a newline yields one more, empty line, which read_line drops.
    // Reaching Ended stops the loop, so whatever follows [End] is not looked at.
    while (at <= text.size() && place_ != Place::Ended) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      ++line_;
      read_line(text.substr(at, end - at));
      at = end + 1;
    }
    // Checks that need the whole file, such as missing blocks and wrong counts, can only run here,
    // after the last line.
    finish();
    // file_ is a member, which a return statement does not move by itself; std::move spares a copy
    // of all the samples.
    return std::move(file_);
  }

 private:
  /// Where the reader is. Version 1 stays in Header (its data and noise
  /// block with it); version 2 goes Header, NetworkData, NoiseData, Ended,
  /// visiting Information and AwaitingReference from Header only.
  enum class Place { Start, Header, Information, AwaitingReference, NetworkData, NoiseData, Ended };
  // Lower and Upper leave out one of the two off-diagonal values, which shortens a sample from
  // nine numbers to seven. Only a version 2 keyword changes this from Full.
  enum class Matrix { Full, Lower, Upper };

  // Takes the line explicitly because a sample may run over several lines: its messages name the
  // line where it began, not the one being read.
  [[noreturn]] void fail_at(int line, const std::string& what) const {
    throw FileFault(file_.name, line, what);
  }
  [[noreturn]] void fail(const std::string& what) const { fail_at(line_, what); }
  [[noreturn]] void fail_file(const std::string& what) const { throw FileFault(file_.name, 0, what); }

  /// ".s2p" and names without a port-count ending are read; ".s1p" or
  /// ".s3p" are files of another number of ports.
  void check_extension() const {
    std::string name = upper(file_.name);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return;
    std::string ending = name.substr(dot + 1);
    // For "dut.s4p" the ending is "S4P" and the text between its first and last letters is "4",
    // which is refused. An ending such as ".snp" passes, since "N" is not a number.
    if (ending.size() >= 3 && (ending[0] == 'S' || ending[0] == 'Y' || ending[0] == 'Z') && ending.back() == 'P') {
      std::string ports = ending.substr(1, ending.size() - 2);
      if (!ports.empty() && std::all_of(ports.begin(), ports.end(), ::isdigit) && ports != "2")
        fail_file("a file of " + ports + (ports == "1" ? " port" : " ports") +
                  "; an amplifier's file is a two-port one (.s2p)");
    }
  }

  void read_line(std::string_view line) {
    // The comment is cut before anything else is decided, so a "#" or "[" behind a "!" has no
    // effect and a line of only a comment counts as empty.
    std::size_t comment = line.find('!');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    line = trimmed(line);
    if (line.empty()) return;
    if (place_ == Place::Information) {
      // Everything up to the closing keyword is skipped, even lines that look like data or
      // options. The comparison is on the start of the line, in any mix of cases.
      if (line.front() == '[' && upper(line).rfind("[END INFORMATION]", 0) == 0) place_ = Place::Header;
      return;
    }
    // Until both resistances are there, each non-empty line is taken as more of them; a keyword or
    // option line at this point is refused as not being a resistance.
    if (place_ == Place::AwaitingReference) {
      read_reference(line);
      return;
    }
    // True only for the first line with content, comments and blank lines aside. read_keyword
    // needs it to hold [Version] to that position.
    const bool first = place_ == Place::Start;
    if (first) place_ = Place::Header;
    if (line.front() == '#') read_option_line(line.substr(1));
    else if (line.front() == '[') read_keyword(line, first);
    else read_data(line);
  }

  void read_option_line(std::string_view options) {
    // Line numbers start at 1, so 0 means that no option line has been seen.
    if (option_line_ != 0) fail("a second option line; a file has one");
    // Unit, format and reference are applied to each sample as it is taken. An option line after
    // data would leave earlier samples converted by other rules; pending_ covers a sample only
    // partly read.
    if (!file_.samples.empty() || !pending_.empty()) fail("the option line comes after data");
    if (place_ != Place::Header) fail("the option line inside the data");
    option_line_ = line_;
    bool unit = false, parameter = false, format = false, reference = false;
    // Options may come in any order, but each kind only once, even if the second repeats the
    // first. A kind that is absent keeps its default.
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
      } else if (item == "S" || item == "Y" || item == "Z" || item == "H" || item == "G") {
        once(parameter, "parameters");
        file_.parameter = item == "S"   ? Parameter::S
                          : item == "Y" ? Parameter::Y
                          : item == "Z" ? Parameter::Z
                          : item == "H" ? Parameter::H
                                        : Parameter::G;
      } else if (item == "MA" || item == "DB" || item == "RI") {
        once(format, "data formats");
        file_.format = item == "MA" ? NumberFormat::MA : item == "DB" ? NumberFormat::DB : NumberFormat::RI;
      } else if (item == "R") {
        once(reference, "references");
        // R is the one option with an argument. The word after it is read here and the index moved
        // past it below, so that the 50 of "R 50" is not judged as an option itself.
        std::optional<double> value = i + 1 < items.size() ? number_word(items[i + 1]) : std::nullopt;
        if (!value) fail("R in the option line needs the reference resistance after it, as in R 50");
        if (*value <= 0) fail("reference resistance " + message_number(*value) + " ohms is not above 0");
        file_.reference[0] = file_.reference[1] = *value;
        ++i;
      } else {
        fail("'" + shown(items[i]) +
             "' in the option line; it takes Hz, kHz, MHz or GHz, S, Y, Z, H or G, MA, DB or RI, and R <ohms>");
      }
    }
  }

  void read_keyword(std::string_view line, bool first) {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) fail("'" + shown(line) + "' has no closing ]");
    // Two forms of the keyword: the printable one as the file spells it, for messages, and the
    // upper-case one for comparison.
    std::string written = shown(line.substr(0, close + 1));
    std::string keyword = upper(line.substr(0, close + 1));
    std::string_view argument = trimmed(line.substr(close + 1));
    if (keyword == "[VERSION]") {
      if (!first) fail("[Version] must come before everything else");
      std::string value(argument);
      // Compared as text, not as a number, so "2" or "2.00" is refused. Both accepted versions are
      // stored as 2 and read alike.
      if (value != "2.0" && value != "2.1") fail("[Version] " + shown(value) + "; this reader takes 2.0 and 2.1");
      file_.version = 2;
      return;
    }
    if (file_.version != 2) fail(written + " in a version 1 file; keywords need [Version] 2.0 first");
    if (keyword == "[END]") {
      if (place_ != Place::NetworkData && place_ != Place::NoiseData) fail("[End] without [Network Data] before it");
      // The block must be closed before place_ changes: end_block words its message by in_noise,
      // which in version 2 depends on place_.
      end_block();
      place_ = Place::Ended;
      return;
    }
    if (keyword == "[NOISE DATA]") {
      if (place_ != Place::NetworkData) fail("[Noise Data] comes after [Network Data]");
      end_block();
      place_ = Place::NoiseData;
      return;
    }
    // Only [End] and [Noise Data], both handled above, may interrupt data. This keeps the
    // references, matrix format and value order fixed from the first sample to the last.
    if (place_ == Place::NetworkData || place_ == Place::NoiseData)
      fail(written + " inside the data; [End] closes it first");
    if (keyword == "[NUMBER OF PORTS]") {
      std::optional<double> ports = number_word(argument);
      if (!whole_above_zero(ports)) fail("[Number of Ports] needs a whole number, not '" + shown(argument) + "'");
      if (*ports != 2) {
        // The count is any whole number the file gives, possibly very large; snprintf cuts it to
        // the buffer.
        char count[32];
        std::snprintf(count, sizeof count, "%.0f", *ports);
        fail(std::string("a file of ") + count + (*ports == 1 ? " port" : " ports") +
             "; an amplifier's file is a two-port one");
      }
      ports_given_ = true;
    } else if (keyword == "[TWO-PORT DATA ORDER]") {
      std::string value = upper(argument);
      if (value != "12_21" && value != "21_12")
        fail("[Two-Port Data Order] takes 12_21 or 21_12, not '" + shown(argument) + "'");
      order_12_21_ = value == "12_21";
      order_given_ = true;
    } else if (keyword == "[REFERENCE]") {
      // The line is kept for finish, which reports there if the file stops before both values
      // came. The count restarts at 0, so a repeated [Reference] replaces the earlier values.
      reference_line_ = line_;
      reference_count_ = 0;
      // Set before the argument is read, because read_reference moves on to Header itself once it
      // has two values. "[Reference] 50" followed by a line "75" gives 50 and 75 ohms.
      place_ = Place::AwaitingReference;
      if (!argument.empty()) read_reference(argument);
    } else if (keyword == "[NUMBER OF FREQUENCIES]") {
      // Only recorded here; finish compares it with the number of samples found.
      frequencies_ = count_of(argument, "[Number of Frequencies]");
      frequencies_line_ = line_;
    } else if (keyword == "[NUMBER OF NOISE FREQUENCIES]") {
      noise_frequencies_ = count_of(argument, "[Number of Noise Frequencies]");
      noise_frequencies_line_ = line_;
    } else if (keyword == "[MATRIX FORMAT]") {
      std::string value = upper(argument);
      if (value == "FULL") matrix_ = Matrix::Full;
      else if (value == "LOWER") matrix_ = Matrix::Lower;
      else if (value == "UPPER") matrix_ = Matrix::Upper;
      else fail("[Matrix Format] takes Full, Lower or Upper, not '" + shown(argument) + "'");
    } else if (keyword == "[NETWORK DATA]") {
      if (option_line_ == 0) fail("[Network Data] before the option line (# GHz S MA R 50)");
      if (!ports_given_) fail("[Network Data] before [Number of Ports] 2");
      // A lower or upper matrix gives a single off-diagonal value, so the order of N12 and N21
      // matters for a full one only.
      if (!order_given_ && matrix_ == Matrix::Full) fail("[Network Data] of two ports before [Two-Port Data Order]");
      place_ = Place::NetworkData;
    } else if (keyword == "[BEGIN INFORMATION]") {
      place_ = Place::Information;
    } else if (keyword == "[MIXED-MODE ORDER]") {
      fail("[Mixed-Mode Order]: mixed-mode data is not read; an amplifier's file is single-ended");
    } else {
      fail("unknown keyword " + written);
    }
  }

  std::size_t count_of(std::string_view argument, const char* keyword) const {
    std::optional<double> count = number_word(argument);
    if (!whole_above_zero(count))
      fail(std::string(keyword) + " needs a whole number above 0, not '" + shown(argument) + "'");
    // Tested before the cast, since converting a double too large for std::size_t is undefined.
    // The bound is 67,108,864 / 18, rounded down to 3,728,270.
    if (*count > kMostSamples) fail(std::string(keyword) + " " + shown(argument) + " is more than a file of at most 64 MiB can hold");
    return static_cast<std::size_t>(*count);
  }

  /// The resistances of [Reference]: one per port, on its line or the next.
  void read_reference(std::string_view text) {
    for (std::string_view item : words(text)) {
      std::optional<double> value = number_word(item);
      if (!value) fail("[Reference] needs a resistance in ohms for each port, not '" + shown(item) + "'");
      if (*value <= 0) fail("reference resistance " + message_number(*value) + " ohms is not above 0");
      // Tested before the store below, which would otherwise write past the two-element reference.
      if (reference_count_ == 2) fail("[Reference] of a two-port file holds two resistances, not more");
      file_.reference[reference_count_++] = *value;
    }
    place_ = reference_count_ == 2 ? Place::Header : Place::AwaitingReference;
  }

  // Version 1 has no keyword for noise and stays in Header, so it needs a flag of its own; version
  // 2 goes by the block it is in.
  bool in_noise() const { return file_.version == 1 ? v1_noise_ : place_ == Place::NoiseData; }

  // Numbers per sample: the frequency plus four pairs make 9, plus three pairs 7, and a noise
  // sample is the frequency plus four values.
  std::size_t sample_size() const {
    if (in_noise()) return 5;
    return matrix_ == Matrix::Full ? 9 : 7;
  }

  void read_data(std::string_view line) {
    if (file_.version == 2 && place_ != Place::NetworkData && place_ != Place::NoiseData)
      fail("data before [Network Data]");
    for (std::string_view word : words(line)) {
      std::optional<double> value = number_word(word);
      if (!value) fail("'" + shown(word) + "' is not a number");
      // Only the first number of a sample is a frequency, so only here can the noise block begin.
      // The flag must be set before sample_size is asked below: after samples at 100 and 200 MHz,
      // a 150 starts a sample of five numbers, not nine.
      if (pending_.empty()) {
        pending_line_ = line_;
        // Version 1: a frequency not above the last of the network data begins the noise block.
        if (file_.version == 1 && !v1_noise_ && !file_.samples.empty() && *value * to_MHz_ <= file_.samples.back().F)
          v1_noise_ = true;
      }
      pending_.push_back(*value);
      if (pending_.size() == sample_size()) {
        if (in_noise()) take_noise();
        else take_sample();
        // Emptying it marks the next number as the frequency of a new sample, even on the same
        // line.
        pending_.clear();
      }
    }
  }

  // Gives the sample's frequency in MHz, or fails at the sample's first line. With any false there
  // is no previous sample and 0 is accepted. Frequencies must rise strictly: bracket in
  // interpolation.cpp searches them as sorted and divides by the difference of neighbours.
  double frequency(double previous, bool any, const char* what) const {
    double F = pending_[0] * to_MHz_;
    if (!(F >= 0)) fail_at(pending_line_, std::string(what) + "frequency " + message_number(F) + " MHz is negative");
    // The message shows the number as written, with its unit, because the product in MHz may have
    // overflowed to infinity.
    if (!(F <= std::numeric_limits<float>::max()))
      fail_at(pending_line_, std::string(what) + "frequency " + message_number(pending_[0]) + " " + unit_ + " is too large");
    if (any && !(F > previous))
      fail_at(pending_line_, std::string(what) + "frequency " + message_number(F) + " MHz not above the previous " +
                                 message_number(previous) + " MHz");
    return F;
  }

  void take_sample() {
    const bool any = !file_.samples.empty();
    double F = frequency(any ? file_.samples.back().F : 0, any, "");
    // Pair k lies behind the frequency at places 1 + 2k and 2 + 2k, so pair 3 is numbers 7 and 8.
    // Finite input can still overflow, for instance a huge DB magnitude raised to a power of ten.
    auto value = [&](std::size_t k) {
      Complex c = complex_of(file_.format, pending_[1 + 2 * k], pending_[2 + 2 * k]);
      if (!std::isfinite(c.real()) || !std::isfinite(c.imag()))
        fail_at(pending_line_, "a value at " + message_number(F) + " MHz is too large");
      return c;
    };
    TwoPortMatrix N;
    if (matrix_ == Matrix::Full) {
      N.p11 = value(0);
      // By default the second pair is N21: in "100 0.5 10 2 170 0 0 0.2 0" with MA, N21 is 2 at
      // 170 degrees and N12 is 0.
      N.p12 = order_12_21_ ? value(1) : value(2);
      N.p21 = order_12_21_ ? value(2) : value(1);
      N.p22 = value(3);
    } else {
      // Lower: N11, N21, N22; upper: N11, N12, N22; the matrix is symmetric.
      N.p11 = value(0);
      N.p12 = N.p21 = value(1);
      N.p22 = value(2);
    }
    if (file_.version == 1) {
      // Version 1 holds Y, Z, H and G normalised to the reference.
      const double R = file_.reference[0];
      // Afterwards N is in ohms and siemens, as scattering_of expects for both versions: a Z value
      // of 1 at R 50 becomes 50 ohms. For H and G only the diagonal has a unit, and it differs
      // between the two ports. One R is enough, since in version 1 both references are equal.
      switch (file_.parameter) {
        case Parameter::S: break;
        case Parameter::Z: N = {N.p11 * R, N.p12 * R, N.p21 * R, N.p22 * R}; break;
        case Parameter::Y: N = {N.p11 / R, N.p12 / R, N.p21 / R, N.p22 / R}; break;
        case Parameter::H: N = {N.p11 * R, N.p12, N.p21, N.p22 / R}; break;
        case Parameter::G: N = {N.p11 / R, N.p12, N.p21, N.p22 * R}; break;
      }
    }
    NetworkSample sample{F, N, pending_line_};
    // scattering_of returns NaN where the conversion has no result. The S-parameters are dropped
    // after the test; the sample keeps N in the file's own parameter, and s_parameters_at converts
    // again when asked.
    if (!is_finite(scattering_of(file_, sample)))
      fail_at(pending_line_, std::string("the ") + parameter_name(file_.parameter) + "-parameters at " +
                                 message_number(F) + " MHz stand for no network with S-parameters");
    file_.samples.push_back(sample);
  }

  void take_noise() {
    const bool any = !file_.noise.empty();
    double F = frequency(any ? file_.noise.back().F : 0, any, "noise ");
    const double NF = pending_[1], magnitude = pending_[2], angle = pending_[3], rn = pending_[4];
    if (NF < 0) fail_at(pending_line_, "NFmin " + message_number(NF) + " dB at " + message_number(F) + " MHz is below 0");
    // A magnitude of 1 is already refused, 0 is allowed.
    if (magnitude < 0 || magnitude >= 1)
      fail_at(pending_line_, "|Gamma_opt| " + message_number(magnitude) + " at " + message_number(F) +
                                 " MHz is not a passive source's reflection (0 to below 1)");
    if (rn < 0) fail_at(pending_line_, "Rn/Z0 " + message_number(rn) + " at " + message_number(F) + " MHz is below 0");
    // Rn is stored in ohms, by the first reference: 0.2 in a file at 25 ohms becomes 5.
    file_.noise.push_back({F, NF, portable_math::polar(magnitude, angle * std::numbers::pi / 180),
                           rn * file_.reference[0], pending_line_});
  }

  /// The end of a version 2 block: no half sample left over.
  void end_block() {
    // Full samples are cleared as soon as they are taken, so anything left here is an incomplete
    // one. finish calls this too, which covers version 1.
    if (pending_.empty()) return;
    fail_at(pending_line_, "a sample of " + std::to_string(pending_.size()) +
                               (pending_.size() == 1 ? " value" : " values") + "; a " +
                               (in_noise() ? "noise sample is a frequency and four values"
                                           : matrix_ == Matrix::Full ? "two-port sample is a frequency and eight values"
                                                                     : "sample of a lower or upper matrix is a frequency and six values"));
  }

  void finish() {
    // The order decides which message a cut-off file gets: an unclosed information block or
    // reference comes first, then a half sample with its line, and only then the missing [End].
    if (place_ == Place::Information) fail_file("[Begin Information] has no [End Information]");
    if (place_ == Place::AwaitingReference)
      fail_at(reference_line_, "[Reference] of a two-port file needs a resistance for each port");
    end_block();
    if (file_.version == 2 && place_ == Place::Header) fail_file("no [Network Data]");
    if (file_.version == 2 && (place_ == Place::NetworkData || place_ == Place::NoiseData))
      fail_file("the data has no [End]");
    if (file_.samples.empty()) fail_file("no network data");
    // 0 means the file gave no count; count_of refuses anything below 1, so the two cannot be
    // confused.
    if (frequencies_ != 0 && frequencies_ != file_.samples.size())
      fail_at(frequencies_line_, "[Number of Frequencies] is " + std::to_string(frequencies_) + " but the data holds " +
                                     std::to_string(file_.samples.size()));
    if (noise_frequencies_ != 0 && noise_frequencies_ != file_.noise.size())
      fail_at(noise_frequencies_line_, "[Number of Noise Frequencies] is " + std::to_string(noise_frequencies_) +
                                           " but the noise data holds " + std::to_string(file_.noise.size()));
  }

  NetworkFile file_;
  Place place_ = Place::Start;
  Matrix matrix_ = Matrix::Full;
  int line_ = 0;
  // GHz applies when no option line names a unit. Must change together with unit_, which only
  // serves messages.
  double to_MHz_ = 1e3;
  const char* unit_ = "GHz";
  int option_line_ = 0;
  bool ports_given_ = false;
  bool order_given_ = false;
  bool order_12_21_ = false;  ///< version 1's order is 21_12
  // Once set it stays set: after the first noise sample a version 1 file cannot return to network
  // data.
  bool v1_noise_ = false;
  std::size_t frequencies_ = 0, noise_frequencies_ = 0;
  int frequencies_line_ = 0, noise_frequencies_line_ = 0;
  int reference_line_ = 0;
  int reference_count_ = 0;
  // The numbers of the sample being read, frequency first and still in the file's unit and format.
  // It lives across lines and is empty exactly between samples.
  std::vector<double> pending_;
  // Line of the first number in pending_; also stored with the finished sample.
  int pending_line_ = 0;
};

}  // namespace

const char* parameter_name(Parameter parameter) {
  switch (parameter) {
    case Parameter::S: return "S";
    case Parameter::Y: return "Y";
    case Parameter::Z: return "Z";
    case Parameter::H: return "H";
    case Parameter::G: return "G";
  }
  return "S";
}

const char* format_name(NumberFormat format) {
  switch (format) {
    case NumberFormat::MA: return "MA";
    case NumberFormat::DB: return "DB";
    case NumberFormat::RI: return "RI";
  }
  return "MA";
}

// Whole numbers get ".0", so 100 reads "100.0". The search for "n" leaves "inf" and "nan" alone,
// and that for "e" a number with an exponent.
std::string message_number(double value) {
  std::string out = number_text::shortest(value);
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

NetworkFile parse_two_port(std::string_view text, const std::string& name) { return Reader(name).read(text); }

NetworkFile read_two_port(const std::string& path) {
  // Binary mode keeps the bytes as they are; a carriage return before the newline is dropped later
  // as whitespace by trimmed.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileFault(path, 0, "cannot be opened for reading");
  std::string text;
  char block[65536];
  // The last, partly filled block makes read fail although bytes arrived; gcount above 0 keeps
  // them, and the next round ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    // Checked after each block, so an oversized file is given up at most 64 KiB past the limit
    // instead of being loaded whole.
    if (text.size() > kLargestFile) throw FileFault(path, 0, "larger than 64 MiB; not a two-port file");
  }
  if (in.bad()) throw FileFault(path, 0, "cannot be read");
  return parse_two_port(text, path);
}

// Expects N in ohms and siemens, not normalised, and uses each port's own reference, which may
// differ in version 2. S-parameters are returned as they stand, against the file's references; the
// caller changes them to Z0.
TwoPortMatrix scattering_of(const NetworkFile& file, const NetworkSample& sample) {
  const References r{file.reference[0], file.reference[1]};
  std::optional<TwoPortMatrix> S;
  switch (file.parameter) {
    case Parameter::S: S = sample.N; break;
    case Parameter::Z: S = s_from_z(sample.N, r); break;
    case Parameter::Y: S = s_from_y(sample.N, r); break;
    case Parameter::H: S = s_from_h(sample.N, r); break;
    case Parameter::G: S = s_from_g(sample.N, r); break;
  }
  // NaN in all four places marks a matrix without S-parameters. take_sample tests for it, so
  // samples that got into a file through the reader have passed this conversion once.
  if (!S) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}};
  }
  return *S;
}

}  // namespace matchchart::touchstone
