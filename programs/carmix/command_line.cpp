// One command, and `carmix site` for whole sites (site_command.cpp). A
// listing has one row per product in ascending frequency: F, the seven
// coefficients NxFa ... NxFo2, the order No, the Note and the model, the
// search that found it. The exact search reads every frequency as a whole
// number of millihertz and finds every coefficient vector up to the order;
// --dialogue-search runs the dialogue's own search (coefficients within
// M = order/7 + 2, 32-bit sums) for comparison. --hits gives one row per
// upper order instead, counted without keeping the products. The products
// are kept in compact records and the rows are formatted and written one at
// a time, so memory grows by a record per product and no more.
#include "programs/carmix/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command.hpp"
#include "cli/meant_range.hpp"
#include "cli/progress_line.hpp"
#include "cli/row_stream.hpp"
#include "cli/stop_request.hpp"
#include "programs/carmix/exact_frequency.hpp"
#include "programs/carmix/exact_search.hpp"
#include "programs/carmix/exact_stretches.hpp"
#include "programs/carmix/memory_limit.hpp"
#include "programs/carmix/notes.hpp"
#include "programs/carmix/product_estimate.hpp"
#include "programs/carmix/search.hpp"
#include "programs/carmix/site_command.hpp"

namespace carmix {

namespace {

// Turns a parsed command line into checked inputs, runs one of two searches over them and writes
// the result as rows. The path is read_inputs, then check_size, then either list_products, which
// keeps the products and formats them afterwards, or count_products, which keeps only totals. A
// SearchWatch is shared by the sinks that the searches call back; it carries the stop checks, the
// progress line and the share of work done. Usage errors are thrown before a search starts, and
// output begins only once searching is over, so a search that is stopped leaves no partial table.
constexpr std::string_view kCoefficientNames[kCarrierCount] = {"NxFa", "NxFb", "NxFc", "NxFd",
                                                               "NxFe", "NxFo1", "NxFo2"};
constexpr const char* kCarrierNames[kCarrierCount] = {"FA", "FB", "FC", "FD", "FE", "FO1", "FO2"};
// This is the least --order accepted and the lower order handed to the dialogue's search. Starting
// at 1 leaves out order 0, the vector whose coefficients are all zero.
constexpr std::int32_t kLowerOrder = 1;
constexpr std::string_view kExactModel = "exact";
constexpr std::string_view kDialogueModel = "dialogue";
// The estimate of a search's time, from the benchmarks on a machine of
// today (bench/carmix_search_bench): the exact search takes some 10^9 of its
// steps a second; the dialogue's search, whose window pruning leaves out a
// growing share of its combinations as they grow, about
// kDialogueSecondsScale * combinations^0.75 seconds.
constexpr double kExactStepsPerSecond = 1.0e9;
constexpr double kDialogueSecondsScale = 4.5e-9;
constexpr double kDialogueGrowth = 0.75;
// Beyond this a search is run only with --force.
constexpr double kLongestUnforcedSeconds = 60;
// Rows written between two looks at a stop request.
constexpr std::uint64_t kRowsPerStopCheck = 4096;

/// A frequency as the user typed it, exactly and as the dialogue reads it.
struct Frequency {
  ExactFrequency exact;
  float single = 0;
  std::string note;  ///< typed with its unit beyond the range meant: what to say
};

/// A bare number is in MHz, as the dialogue takes it; a prefix or unit says
/// otherwise ("2.4G", "450350kHz"), the decimal point moved accordingly.
Frequency read_frequency(std::string_view text, const std::string& what) {
  const cli::ParsedValue parsed = cli::parse_value(text, cli::quantity::megahertz());
  if (!parsed.value) throw cli::UsageError(what + " " + parsed.error);
  const std::string implausible = cli::bare_value_refusal(what, text, *parsed.value, cli::quantity::megahertz());
  if (!implausible.empty()) throw cli::UsageError(implausible);
  const std::size_t length = decimal_number_length(text);
  const std::string_view number = text.substr(0, length);
  int shift = 0;
  if (length < text.size()) {
    // The unit's power of ten: what the value read is to the number typed.
    const double typed = std::strtod(std::string(number).c_str(), nullptr);
    if (typed != 0 && parsed.value->precise != 0)
      shift = static_cast<int>(std::lround(std::log10(std::fabs(parsed.value->precise / typed))));
  }
  const ExactReading reading = read_exact_megahertz(number, shift);
  if (!reading.frequency) throw cli::UsageError(what + " " + reading.error);
  Frequency frequency{*reading.frequency, parsed.value->single, ""};
  const std::optional<cli::MeantRange> meant = cli::meant_range(cli::Dimension::Frequency);
  if (meant && !cli::inside_meant(*meant, cli::quantity::megahertz(), parsed.value->precise))
    frequency.note = cli::outside_meant_note(what, parsed.value->precise, cli::quantity::megahertz(), *meant);
  return frequency;
}

struct Window {
  Frequency FL;
  Frequency FU;
};

/// "449:451": the two edges, each a frequency.
Window parse_window(const std::string& text) {
  const std::size_t colon = text.find(':');
  // Exactly one colon is accepted. An empty edge, as in "449:", passes this test and is left to
  // read_frequency to judge.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    throw cli::UsageError("--window takes the lower and upper edge as FL:FU (such as 449:451), not '" + text +
                          "'");
  const Window window{read_frequency(std::string_view(text).substr(0, colon), "--window: the lower edge"),
                      read_frequency(std::string_view(text).substr(colon + 1), "--window: the upper edge")};
  // The edges are compared in exact millihertz, not as floats, so two edges that round to the same
  // float are still put in order correctly. Equal edges are allowed and make a window of a single
  // frequency.
  if (window.FL.exact.millihertz > window.FU.exact.millihertz)
    throw cli::UsageError("--window " + text + ": the lower edge is above the upper edge");
  return window;
}

/// The carriers given, in the order FA, FB, FC, FD, FE, FO1, FO2.
struct GivenCarriers {
  std::vector<Frequency> frequencies;
  // A sum of whole multiples of the carriers has no more decimals than the finest carrier, so this
  // number is enough to print a product's frequency in full: carriers 450.35 and 453.325 give 3.
  int decimals = 0;  ///< the most decimals of a MHz any of them carries

  Carriers singles() const {
    Carriers c;
    float* slots[kCarrierCount] = {&c.FA, &c.FB, &c.FC, &c.FD, &c.FE, &c.FO1, &c.FO2};
    // Carriers fill the slots by position, and slots beyond the given ones keep what Carriers
    // starts with. The searches are therefore also passed count(), which tells a carrier that was
    // not given from one given as 0.
    for (std::size_t k = 0; k < frequencies.size(); ++k) *slots[k] = frequencies[k].single;
    return c;
  }
  int count() const { return static_cast<int>(frequencies.size()); }
};

GivenCarriers parse_carriers(const std::string& text) {
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  // Splits at each comma and keeps empty parts, so "10,,11" makes three parts and the empty one
  // reaches read_frequency instead of silently moving later carriers up a place. When no comma is
  // left, substr with npos takes the whole remainder and the loop ends.
  while (true) {
    const std::size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // This has to come before the loop below, which indexes kCarrierNames by the number of carriers
  // read so far and would run past its end on an eighth part.
  if (parts.size() > static_cast<std::size_t>(kCarrierCount))
    throw cli::UsageError("--carriers takes one to seven carriers (FA,FB,FC,FD,FE,FO1,FO2 in that order), not " +
                          std::to_string(parts.size()));
  GivenCarriers given;
  for (std::string_view part : parts) {
    // count() is evaluated before the push, so it is the index of the carrier now being read, and
    // an error in the second part is reported under FB.
    given.frequencies.push_back(read_frequency(part, "--carriers: " + std::string(kCarrierNames[given.count()])));
    given.decimals = std::max(given.decimals, given.frequencies.back().exact.decimals);
  }
  return given;
}

// The limits hold for both searches. An order that passes is at least 1, which
// dialogue_combinations relies on when it sizes its table by the order.
std::int32_t upper_order(const cli::Case& c) {
  const std::int32_t order = c.integer("order");
  if (order < kLowerOrder)
    throw cli::UsageError("--order takes the upper order, a whole number from 1, not " + std::to_string(order));
  if (order > kLargestExactOrder)
    throw cli::UsageError("--order " + std::to_string(order) + ": the upper order is at most " +
                          std::to_string(kLargestExactOrder) +
                          " (each coefficient of a product is held in 16 bits, and no search of that size "
                          "could end)");
  return order;
}

/// Everything one search needs.
struct Inputs {
  Window window;
  GivenCarriers carriers;
  std::int32_t order = 1;
  bool dialogue = false;

  /// The notes of values typed with their unit beyond the range meant.
  std::vector<std::string> notes() const {
    std::vector<std::string> out;
    for (const Frequency* f : {&window.FL, &window.FU})
      if (!f->note.empty()) out.push_back(f->note);
    for (const Frequency& f : carriers.frequencies)
      if (!f.note.empty()) out.push_back(f.note);
    return out;
  }

  ExactQuery exact_query() const {
    ExactQuery q;
    for (int k = 0; k < carriers.count(); ++k) q.carriers[k] = carriers.frequencies[k].exact.millihertz;
    q.taking_part = carriers.count();
    q.FL = window.FL.exact.millihertz;
    q.FU = window.FU.exact.millihertz;
    q.upper_order = order;
    return q;
  }
};

Inputs read_inputs(const cli::Case& c) {
  Inputs inputs;
  inputs.window = parse_window(c.text("window"));
  inputs.carriers = parse_carriers(c.text("carriers"));
  inputs.order = upper_order(c);
  inputs.dialogue = c.flag("dialogue-search");
  if (!inputs.dialogue) {
    // exact_query reads the window, the carriers and the order, so all three must be filled in
    // before this call. The refusal concerns the exact search alone, and --dialogue-search skips
    // it.
    const std::string refusal = exact_search_refusal(inputs.exact_query());
    if (!refusal.empty()) throw cli::UsageError("--order " + std::to_string(inputs.order) + ": " + refusal);
  }
  return inputs;
}

/// How many coefficient vectors the dialogue's search takes up: those
/// within M in every place and within the order, of the carriers taking part.
double dialogue_combinations(int taking_part, std::int32_t order) {
  // Counts by adding one carrier at a time instead of listing vectors. Two carriers at order 3
  // with M = 2 go from 1,0,0,0 to 1,2,2,0 and then to 1,4,8,8, a total of 21: the 25 pairs less
  // the four whose sizes add up to 4. Doubles are used because the counts can outgrow an integer
  // and only an estimate is needed.
  const std::int32_t M = coefficient_limit(order);
  // ways[r]: vectors of the carriers so far with a sum of sizes r.
  std::vector<double> ways(static_cast<std::size_t>(order) + 1, 0.0);
  ways[0] = 1;
  for (int k = 0; k < taking_part; ++k) {
    std::vector<double> next(ways.size(), 0.0);
    for (std::size_t r = 0; r < ways.size(); ++r) {
      if (ways[r] == 0) continue;
      // A size of 0 can be had in one way and any other size in two, plus and minus. The second
      // condition drops sums above the order, which also keeps the index inside next.
      for (std::int32_t c = 0; c <= M && r + static_cast<std::size_t>(c) < ways.size(); ++c)
        next[r + static_cast<std::size_t>(c)] += ways[r] * (c == 0 ? 1 : 2);
    }
    ways = std::move(next);
  }
  double total = 0;
  for (double w : ways) total += w;
  return total;
}

// The two searches are costed on different scales: 6 * 10^10 exact steps come to 60 seconds, while
// 10^12 combinations of the dialogue's search come to 4.5e-9 * 10^9 = 4.5 seconds.
double estimated_seconds(const Inputs& inputs) {
  if (inputs.dialogue)
    return kDialogueSecondsScale * std::pow(dialogue_combinations(inputs.carriers.count(), inputs.order), kDialogueGrowth);
  return exact_search_steps(inputs.exact_query()) / kExactStepsPerSecond;
}

// Each unit is kept until two of the next are reached, so a rounded figure does not become too
// coarse: 90 stays "90 seconds", and 7000 is "117 minutes" rather than "2 hours".
std::string duration_text(double seconds) {
  char text[64];
  if (seconds < 120) std::snprintf(text, sizeof text, "%.0f seconds", seconds);
  else if (seconds < 2 * 3600) std::snprintf(text, sizeof text, "%.0f minutes", seconds / 60);
  else if (seconds < 2 * 86400) std::snprintf(text, sizeof text, "%.0f hours", seconds / 3600);
  else if (seconds < 2 * 365 * 86400.0) std::snprintf(text, sizeof text, "%.0f days", seconds / 86400);
  else std::snprintf(text, sizeof text, "%.2g years", seconds / (365 * 86400.0));
  return text;
}

/// Refuses a search that would run for more than about a minute, unless
/// --force asks for it.
void check_size(const Inputs& inputs, const cli::Case& c) {
  const double seconds = estimated_seconds(inputs);
  // Exactly 60 seconds still runs without --force. The estimate only decides whether to start; it
  // sets no limit on a search already running.
  if (seconds <= kLongestUnforcedSeconds || c.flag("force")) return;
  throw cli::UsageError("--order " + std::to_string(inputs.order) + ": this search would take about " +
                        duration_text(seconds) + " (" + std::to_string(inputs.carriers.count()) +
                        " carriers); --force runs it anyway, and --time-limit SECONDS stops it after that long");
}

/// The memory a listing's table will take, estimated before the search.
struct TablePlan {
  double products = 0;     ///< estimated
  double bytes = 0;        ///< estimated, with the search's own tables
  std::size_t largest = SIZE_MAX;  ///< the most products the limit allows (none with --force)
  std::uint64_t limit = 0;
  std::uint64_t stretch = 0;       ///< the exact listing's products held at once
};

// The exact listing holds this many products at most at once (36 MB), fewer
// where --max-memory leaves less room.
constexpr std::uint64_t kStretchProducts = 1'500'000;

std::uint64_t memory_limit(const cli::Case& c) {
  if (!c.has("max-memory")) return default_memory_limit();
  const auto size = parse_memory_size(c.text("max-memory"));
  if (!size)
    throw cli::UsageError("--max-memory takes a size such as 512MB or 2GB (a bare number is MB), not '" +
                          c.text("max-memory") + "'");
  return *size;
}

/// Refuses a listing whose table would pass the memory limit, unless
/// --force asks for it; room for the products expected otherwise.
TablePlan plan_table(const Inputs& inputs, const cli::Case& c) {
  TablePlan plan;
  plan.limit = memory_limit(c);
  EstimateQuery q;
  for (int k = 0; k < inputs.carriers.count(); ++k)
    q.carriers[static_cast<std::size_t>(k)] =
        inputs.dialogue ? inputs.carriers.frequencies[static_cast<std::size_t>(k)].single
                        : static_cast<double>(inputs.carriers.frequencies[static_cast<std::size_t>(k)].exact.millihertz);
  q.taking_part = inputs.carriers.count();
  q.FL = inputs.dialogue ? inputs.window.FL.single : static_cast<double>(inputs.window.FL.exact.millihertz);
  q.FU = inputs.dialogue ? inputs.window.FU.single : static_cast<double>(inputs.window.FU.exact.millihertz);
  q.upper_order = inputs.order;
  q.coefficient_limit = inputs.dialogue ? coefficient_limit(inputs.order) : inputs.order;
  plan.products = estimate_products(q);
  const double per_product = inputs.dialogue ? kBytesPerTabledProduct : sizeof(ExactProduct);
  // The exact listing holds a stretch of the window at a time, and the
  // counts of its slices.
  const double own = inputs.dialogue ? 0 : exact_search_table_bytes(inputs.exact_query()) + (1 << 19);
  // A stretch as large as the limit leaves room for, up to 1.5 million.
  const double room = (static_cast<double>(plan.limit) - own) / per_product;
  plan.stretch = room >= 1 ? static_cast<std::uint64_t>(std::min(room, static_cast<double>(kStretchProducts)))
                           : kStretchProducts;
  const double held = inputs.dialogue ? plan.products : std::min(plan.products, static_cast<double>(plan.stretch));
  plan.bytes = held * per_product + own;
  const bool forced = c.flag("force");
  if (plan.bytes > static_cast<double>(plan.limit) && !forced) {
    char count[32];
    std::snprintf(count, sizeof count, "%.2g", plan.products);
    throw cli::UsageError("--order " + std::to_string(inputs.order) + ": the product table would take about " +
                          memory_text(plan.bytes) + " (some " + count + " products), more than the limit of " +
                          memory_text(static_cast<double>(plan.limit)) +
                          " (--max-memory, half the machine's memory unless set); --force runs it anyway, --hits "
                          "counts the products without a table, a narrower window or a lower order takes less");
  }
  if (!forced) plan.largest = room <= 0 ? 0 : static_cast<std::size_t>(std::min(room, 1e18));
  return plan;
}

double time_limit(const cli::Case& c) {
  if (!c.has("time-limit")) return 0;
  const double limit = c.real64("time-limit");
  // Written as a negation so that a NaN, for which every comparison is false, is refused too. A
  // typed 0 is also refused, so the 0 returned above can only mean that the option is absent.
  if (!(limit > 0) || !std::isfinite(limit))
    throw cli::UsageError("--time-limit takes a number of seconds above 0");
  return limit;
}

std::string percent_text(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", 100 * std::clamp(share, 0.0, 1.0));
  return text;
}

/// The progress line and the stop checks of a search.
class SearchWatch {
 public:
  explicit SearchWatch(const std::string& program) : line_(program) {}
  void checkpoint(std::uint64_t found, double share) {
    // The stop check comes before the test of whether the line is due, so a stop is noticed at
    // each checkpoint however seldom the line is redrawn. A stop leaves here as an exception, and
    // share_ then still holds the figure of the checkpoint before, which report_stop prints.
    cli::check_stop();
    share_ = share;
    if (line_.due()) line_.show(std::to_string(found) + " products, " + percent_text(share) + " of the search done");
  }
  void wipe() { line_.wipe(); }
  double share() const { return share_; }

 private:
  cli::ProgressLine line_;
  double share_ = 0;
};

class ExactCollector : public ExactSink {
 public:
  ExactCollector(std::vector<ExactProduct>& products, SearchWatch& watch, std::size_t largest)
      : products_(products), watch_(watch), largest_(largest) {}
  void product_found(const ExactProduct& product, std::int32_t) override {
    if (products_.size() >= largest_) throw std::bad_alloc();
    products_.push_back(product);
  }
  void checkpoint(double share) override { watch_.checkpoint(products_.size(), share); }

 private:
  std::vector<ExactProduct>& products_;
  SearchWatch& watch_;
  std::size_t largest_;
};

class ExactCounter : public ExactSink {
 public:
  explicit ExactCounter(SearchWatch& watch) : watch_(watch) {}
  void product_found(const ExactProduct&, std::int32_t order) override {
    ++hits;
    lowest = std::min(lowest, order);
  }
  void checkpoint(double share) override { watch_.checkpoint(hits, share); }
  std::uint64_t hits = 0;
  // Starts at the largest value so that the first product replaces it. It means something only
  // when hits is above 0, which count_products tests before printing it.
  std::int32_t lowest = std::numeric_limits<std::int32_t>::max();

 private:
  SearchWatch& watch_;
};

/// The dialogue's search tells no share of its work; the FA coefficient of
/// the last product found does, as its loop runs from +M down to -M.
class DialogueWatch : public ProgressSink {
 public:
  DialogueWatch(SearchWatch& watch, std::int32_t order) : watch_(watch), M_(coefficient_limit(order)) {}
  void product_found(std::int32_t order, const Product& p) override {
    ++hits;
    lowest = std::min(lowest, order);
    outermost_ = p.coefficients[0];
    // Looks in once every 1024 products, since a checkpoint for each one would slow the search.
    // The search may also call checkpoint itself through the sink.
    if ((hits & 1023) == 0) checkpoint();
  }
  void checkpoint() override {
    // Counts the FA values already finished out of the 2M + 1 there are. With M = 5, a last
    // product at FA = 2 has 5, 4 and 3 behind it, giving 3/11 or 27 %; at -5 it gives 10/11, so
    // the figure stays below 100 %.
    watch_.checkpoint(hits, static_cast<double>(M_ - outermost_) / static_cast<double>(2 * M_ + 1));
  }
  std::uint64_t hits = 0;
  std::int32_t lowest = std::numeric_limits<std::int32_t>::max();

 private:
  SearchWatch& watch_;
  std::int32_t M_;
  std::int32_t outermost_ = 0;
};

std::size_t digits_of(std::int64_t value) { return std::to_string(value).size(); }

std::vector<cli::StreamColumn> listing_columns(std::size_t frequency_width, std::int32_t order) {
  std::vector<cli::StreamColumn> columns;
  columns.push_back({"F", "MHz", frequency_width, false});
  // No coefficient is larger in size than the order, so the order's digits plus one place for a
  // minus sign are enough: 3 places for order 27. The order column holds no sign and needs only
  // the digits.
  for (std::string_view name : kCoefficientNames) columns.push_back({std::string(name), "", digits_of(order) + 1, false});
  columns.push_back({"No", "", digits_of(order), false});
  columns.push_back({"Note", "", 4, true});
  columns.push_back({"model", "", 8, true});
  return columns;
}

/// Writes one row per product, batch after batch; a stop asked for while
/// writing ends the listing at a row's end, the document closed, and says
/// how many of the `total` rows were written.
class ListingWriter {
 public:
  ListingWriter(const cli::Invocation& run, std::size_t frequency_width, std::int32_t order, std::string_view model,
                std::uint64_t total)
      : run_(run), model_(model), total_(total), stream_(run.out, run.format, listing_columns(frequency_width, order)) {}

  /// False when a stop ended the listing (its message written, `status()` set).
  template <class Row, class FrequencyText>
  bool write(const std::vector<Row>& rows, FrequencyText frequency_text) {
    char numbers[kCarrierCount + 1][16];
    std::string_view cells[kCarrierCount + 4];
    for (const Row& row : rows) {
      if (++written_ % kRowsPerStopCheck == 0 && cli::stop_requested()) {
        stop(cli::Stopped{cli::stop_reason(), cli::stop_signal()});
        return false;
      }
      const std::string frequency = frequency_text(row);
      Coefficients n{};
      for (int k = 0; k < kCarrierCount; ++k) n[k] = row.coefficients[k];
      cells[0] = frequency;
      std::int64_t row_order = 0;
      for (int k = 0; k < kCarrierCount; ++k) {
        const auto end = std::to_chars(numbers[k], numbers[k] + sizeof numbers[k], n[k]).ptr;
        cells[1 + k] = std::string_view(numbers[k], static_cast<std::size_t>(end - numbers[k]));
        row_order += std::llabs(n[k]);
      }
      const auto end = std::to_chars(numbers[kCarrierCount], numbers[kCarrierCount] + 16, row_order).ptr;
      cells[8] = std::string_view(numbers[kCarrierCount], static_cast<std::size_t>(end - numbers[kCarrierCount]));
      const Note note = product_note(n);
      char note_text[4] = {note.first_half[0], note.first_half[1], note.second_half[0], note.second_half[1]};
      cells[9] = std::string_view(note_text, 4);
      cells[10] = model_;
      stream_.write_row(cells);
    }
    return true;
  }

  /// Ends the listing early: the document closed, the message, the status.
  int stop(const cli::Stopped& stopped) {
    stream_.finish();
    run_.err << run_.program << ": " << cli::stop_text(stopped) << " after " << stream_.rows() << " of " << total_
             << " rows\n";
    status_ = cli::stop_exit_status(stopped);
    return status_;
  }

  int finish() {
    if (status_ == 0) stream_.finish();
    return status_;
  }

 private:
  const cli::Invocation& run_;
  std::string_view model_;
  std::uint64_t total_;
  cli::RowStream stream_;
  std::uint64_t written_ = 0;
  int status_ = 0;
};

/// Writes one row per product; `frequency_text` gives a row's frequency.
template <class Row, class FrequencyText>
int write_listing(const cli::Invocation& run, const std::vector<Row>& rows, std::size_t frequency_width,
                  std::int32_t order, std::string_view model, FrequencyText frequency_text) {
  if (rows.empty() && run.format == cli::Format::Table) {
    run.out << "no products in the window\n";
    return 0;
  }
  ListingWriter writer(run, frequency_width, order, model, rows.size());
  writer.write(rows, frequency_text);
  return writer.finish();
}

int report_stop(const cli::Invocation& run, SearchWatch& watch, const cli::Stopped& stopped) {
  watch.wipe();
  run.err << run.program << ": " << cli::stop_report(stopped, watch.share(), "search") << '\n';
  return cli::stop_exit_status(stopped);
}

int report_no_memory(const cli::Invocation& run, SearchWatch& watch, std::size_t found, const TablePlan& plan) {
  watch.wipe();
  run.err << run.program << ": not enough memory for the product table after " << found << " products";
  if (found >= plan.largest) run.err << " (the limit of " << memory_text(static_cast<double>(plan.limit)) << ", --max-memory)";
  run.err << "; --hits counts them without a table\n";
  return 1;
}

/// Room for the products expected, where the memory allows it.
template <class Row>
void reserve_expected(std::vector<Row>& table, const TablePlan& plan) {
  const double expected = std::min(plan.products * 1.25, static_cast<double>(plan.largest));
  try {
    if (expected >= 1 && expected < static_cast<double>(table.max_size())) table.reserve(static_cast<std::size_t>(expected));
  } catch (const std::bad_alloc&) {
    // Found out as the table grows.
  }
}

/// A product of a stretch of the window up to order 127 in 12 bytes: its
/// distance from the stretch's lower edge and its coefficients.
struct PackedExact {
  std::uint32_t offset;
  std::array<std::int8_t, kCarrierCount> coefficients;
};
static_assert(sizeof(PackedExact) == 12);

class PackedCollector : public ExactSink {
 public:
  PackedCollector(std::vector<PackedExact>& products, std::int64_t FL, SearchWatch& watch)
      : products_(products), FL_(FL), watch_(watch) {}
  void product_found(const ExactProduct& p, std::int32_t) override {
    PackedExact packed;
    packed.offset = static_cast<std::uint32_t>(p.frequency - FL_);
    for (int k = 0; k < kCarrierCount; ++k) packed.coefficients[k] = static_cast<std::int8_t>(p.coefficients[k]);
    products_.push_back(packed);
  }
  void checkpoint(double share) override { watch_.checkpoint(products_.size(), share); }

 private:
  std::vector<PackedExact>& products_;
  std::int64_t FL_;
  SearchWatch& watch_;
};

/// The listing's order: by offset, in two stable passes of 16 bits through
/// `scratch`, then each run of one frequency by the coefficients from the
/// largest down, FA's first.
void sort_packed(std::vector<PackedExact>& products, std::vector<PackedExact>& scratch) {
  scratch.resize(products.size());
  std::vector<std::uint32_t> places(1 << 16);
  for (int shift : {0, 16}) {
    std::fill(places.begin(), places.end(), 0);
    for (const PackedExact& p : products) ++places[(p.offset >> shift) & 0xffff];
    std::uint32_t place = 0;
    for (std::uint32_t& n : places) place += std::exchange(n, place);
    for (const PackedExact& p : products) scratch[places[(p.offset >> shift) & 0xffff]++] = p;
    products.swap(scratch);
  }
  for (std::size_t i = 0; i < products.size();) {
    std::size_t end = i + 1;
    while (end < products.size() && products[end].offset == products[i].offset) ++end;
    if (end - i > 1)
      std::sort(products.begin() + static_cast<std::ptrdiff_t>(i), products.begin() + static_cast<std::ptrdiff_t>(end),
                [](const PackedExact& a, const PackedExact& b) { return a.coefficients > b.coefficients; });
    i = end;
  }
}

/// The exact listing from one table of all its products, for a window
/// where more than a stretch's products share one frequency.
int list_exact_table(const cli::Invocation& run, const Inputs& inputs, SearchWatch& watch, const TablePlan& plan) {
  std::vector<ExactProduct> products;
  try {
    reserve_expected(products, plan);
    ExactCollector collector(products, watch, plan.largest);
    search_exact(inputs.exact_query(), collector);
    watch.wipe();
    sort_exact_products(products);
  } catch (const cli::Stopped& stopped) {
    return report_stop(run, watch, stopped);
  } catch (const std::bad_alloc&) {
    const std::size_t found = products.size();
    std::vector<ExactProduct>().swap(products);
    return report_no_memory(run, watch, found, plan);
  }
  const int decimals = inputs.carriers.decimals;
  const std::size_t width = products.empty() ? 1 : megahertz_text(products.back().frequency, decimals).size();
  return write_listing(run, products, width, inputs.order, kExactModel,
                       [&](const ExactProduct& p) { return megahertz_text(p.frequency, decimals); });
}

/// The exact listing, streamed: the window cut into stretches that each
/// hold a bounded number of products, each searched, sorted and written in
/// turn, so that memory holds one stretch and the rows come in order.
int list_exact(const cli::Invocation& run, const Inputs& inputs, SearchWatch& watch, const TablePlan& plan) {
  const ExactQuery query = inputs.exact_query();
  ExactSearcher searcher(query);
  const int decimals = inputs.carriers.decimals;
  std::vector<Stretch> stretches;
  std::uint64_t total = 0;
  std::int64_t largest = 0;
  try {
    const std::int64_t FL = std::max<std::int64_t>(query.FL, 1);
    if (FL <= query.FU && query.upper_order >= 1)
      stretches = cut_into_stretches(searcher, FL, query.FU, plan.stretch,
                                     [&](std::uint64_t counted) { watch.checkpoint(counted, 0); });
    for (const Stretch& s : stretches) total += s.products;
    if (!stretches.empty()) {
      // The widest frequency is the largest, in the last stretch; searched
      // for only where its edges' texts differ in width.
      const Stretch& last = stretches.back();
      largest = last.FU;
      if (megahertz_text(last.FL, decimals).size() != megahertz_text(last.FU, decimals).size()) {
        class Largest : public ExactSink {
         public:
          void product_found(const ExactProduct& p, std::int32_t) override { value = std::max(value, p.frequency); }
          std::int64_t value = 0;
        } found;
        searcher.search(last.FL, last.FU, found);
        largest = found.value;
      }
    }
  } catch (const cli::Stopped& stopped) {
    return report_stop(run, watch, stopped);
  } catch (const CrowdedFrequency&) {
    return list_exact_table(run, inputs, watch, plan);
  }
  watch.wipe();
  if (total == 0 && run.format == cli::Format::Table) {
    run.out << "no products in the window\n";
    return 0;
  }
  const std::size_t width = total == 0 ? 1 : megahertz_text(largest, decimals).size();
  ListingWriter writer(run, width, inputs.order, kExactModel, total);
  std::vector<ExactProduct> products;
  std::vector<PackedExact> packed, scratch;
  std::uint64_t most = 0;
  for (const Stretch& s : stretches) most = std::max(most, s.products);
  for (const Stretch& s : stretches) {
    // Packed where the coefficients fit a byte and the stretch 32 bits.
    if (inputs.order <= 127 && static_cast<std::uint64_t>(s.FU - s.FL) < (std::uint64_t{1} << 32) &&
        s.products <= plan.largest) {
      packed.clear();
      try {
        // Both tables once at the largest stretch, so that the sort's
        // swaps never make either grow.
        if (packed.capacity() < s.products) {
          const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(most, plan.largest));
          packed.reserve(room);
          scratch.reserve(room);
        }
        PackedCollector collector(packed, s.FL, watch);
        searcher.search(s.FL, s.FU, collector);
        watch.wipe();
        sort_packed(packed, scratch);
      } catch (const cli::Stopped& stopped) {
        watch.wipe();
        return writer.stop(stopped);
      } catch (const std::bad_alloc&) {
        writer.finish();
        return report_no_memory(run, watch, static_cast<std::size_t>(s.products), plan);
      }
      if (!writer.write(packed, [&](const PackedExact& p) { return megahertz_text(s.FL + p.offset, decimals); }))
        return writer.finish();
      continue;
    }
    products.clear();
    try {
      if (s.products > plan.largest) throw std::bad_alloc();
      products.reserve(static_cast<std::size_t>(s.products));
      ExactCollector collector(products, watch, plan.largest);
      searcher.search(s.FL, s.FU, collector);
      watch.wipe();
    } catch (const cli::Stopped& stopped) {
      watch.wipe();
      return writer.stop(stopped);
    } catch (const std::bad_alloc&) {
      writer.finish();
      return report_no_memory(run, watch, static_cast<std::size_t>(s.products), plan);
    }
    sort_exact_products(products);
    if (!writer.write(products, [&](const ExactProduct& p) { return megahertz_text(p.frequency, decimals); }))
      return writer.finish();
  }
  return writer.finish();
}

int list_dialogue(const cli::Invocation& run, const Inputs& inputs, SearchWatch& watch, const TablePlan& plan) {
  std::vector<Product> table;
  try {
    reserve_expected(table, plan);
    DialogueWatch progress(watch, inputs.order);
    find_products(inputs.carriers.singles(), inputs.window.FL.single, inputs.window.FU.single, kLowerOrder,
                  inputs.order, table, progress, inputs.carriers.count(), plan.largest);
    watch.wipe();
  } catch (const cli::Stopped& stopped) {
    return report_stop(run, watch, stopped);
  } catch (const std::bad_alloc&) {
    const std::size_t found = table.size();
    std::vector<Product>().swap(table);
    return report_no_memory(run, watch, found, plan);
  }
  std::size_t width = 1;
  for (const Product& p : table) width = std::max(width, cli::shortest_text(p.frequency).size());
  return write_listing(run, table, width, inputs.order, kDialogueModel,
                       [](const Product& p) { return cli::shortest_text(p.frequency); });
}

/// Says each value typed with its unit beyond the range meant, once: a
/// listing has no note column for it.
void say_outside_meant(const cli::Invocation& run, const std::vector<Inputs>& all) {
  std::vector<std::string> said;
  for (const Inputs& inputs : all)
    for (const std::string& note : inputs.notes()) {
      if (std::find(said.begin(), said.end(), note) != said.end()) continue;
      run.err << run.program << ": note: " << note << '\n';
      said.push_back(note);
    }
}

int list_products(const cli::Invocation& run) {
  if (run.cases.size() > 1)
    throw cli::UsageError("a listing takes one upper order; a list or range of them (--order 3:27:1) needs --hits");
  const cli::Case& c = run.cases.front();
  const Inputs inputs = read_inputs(c);
  check_size(inputs, c);
  say_outside_meant(run, {inputs});
  const TablePlan plan = plan_table(inputs, c);
  const cli::StopWatch stop(time_limit(c));
  SearchWatch watch(run.program);
  return inputs.dialogue ? list_dialogue(run, inputs, watch, plan) : list_exact(run, inputs, watch, plan);
}

int count_products(const cli::Invocation& run) {
  std::vector<Inputs> all;
  for (const cli::Case& c : run.cases) {
    all.push_back(read_inputs(c));
    check_size(all.back(), c);
  }
  say_outside_meant(run, all);
  const cli::StopWatch stop(time_limit(run.cases.front()));
  SearchWatch watch(run.program);
  std::vector<std::array<std::string, 4>> rows;
  try {
    for (const Inputs& inputs : all) {
      std::uint64_t hits = 0;
      std::int32_t lowest = 0;
      if (inputs.dialogue) {
        DialogueWatch counter(watch, inputs.order);
        tell_products(inputs.carriers.singles(), inputs.window.FL.single, inputs.window.FU.single, kLowerOrder,
                      inputs.order, counter, inputs.carriers.count());
        hits = counter.hits;
        lowest = counter.lowest;
      } else {
        ExactCounter counter(watch);
        search_exact(inputs.exact_query(), counter);
        hits = counter.hits;
        lowest = counter.lowest;
      }
      rows.push_back({std::to_string(inputs.order), std::to_string(hits), hits > 0 ? std::to_string(lowest) : "",
                      std::string(inputs.dialogue ? kDialogueModel : kExactModel)});
    }
  } catch (const cli::Stopped& stopped) {
    return report_stop(run, watch, stopped);
  }
  watch.wipe();
  std::size_t widths[3] = {0, 0, 0};
  for (const auto& row : rows)
    for (int k = 0; k < 3; ++k) widths[k] = std::max(widths[k], row[k].size());
  cli::RowStream stream(run.out, run.format,
                        {{"Order", "", widths[0], false},
                         {"Hits", "", widths[1], false},
                         {"LowestNo", "", widths[2], false},
                         {"model", "", 8, true}});
  for (const auto& row : rows) {
    const std::string_view cells[4] = {row[0], row[1], row[2], row[3]};
    stream.write_row(cells);
  }
  stream.finish();
  return 0;
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "carmix: the intermodulation products of one to seven carriers inside a frequency window,\n"
      "every integer combination up to the upper order, in exact decimal arithmetic, sorted by\n"
      "frequency, with the note telling which carriers take part. 'carmix site --help' counts the\n"
      "products of whole sites of transmitters on their receivers.";
  command.examples = {
      "carmix --window 449:451 --order 27 --carriers 450.35,453.7,453.325,453.2,472.8375,444.6,460.3",
      "carmix --window 8.5:9.5 --order 3 --carriers 10,11 --csv",
      "carmix --window 449:451 --order 3:27:1 --carriers 450.35,453.7,444.6 --hits",
      "carmix --window 449:451 --order 27 --carriers 450.35,453.7,444.6 --dialogue-search",
  };
  command.options = {
      cli::text("window",
                "the frequency window FL:FU, both edges included: MHz, or a prefix or unit (449:451, "
                "449MHz:451MHz, 0.449G:0.451G), read exactly to 1 mHz")
          .needed(),
      cli::number("order", "Order", cli::quantity::whole_number(),
                  "the upper order, 1 to 32767: the most that the sizes of a product's coefficients add up to; "
                  "with --hits a list or range of them")
          .needed(),
      cli::text("carriers",
                "FA,FB,FC,FD,FE,FO1,FO2 in that order, one to seven, in MHz like the window, read exactly to "
                "1 mHz; a carrier not given takes part in no product (a carrier given as 0 is one at 0 MHz)")
          .needed(),
      cli::flag("hits", "only the number of products and the lowest order among them, one row per upper order"),
      cli::flag("dialogue-search",
                "the dialogue's own search instead: each coefficient within M = order/7 + 2 and the frequency "
                "summed in 32-bit floating point, so some products are missed and some are a little off"),
      cli::flag("force", "run a search that would take more than about a minute, or a listing whose table would "
                         "pass --max-memory"),
      cli::text("max-memory",
                "the most memory a listing's product table may take (512MB, 2GB; a bare number is MB), half the "
                "machine's memory by default: a listing estimated to need more is refused before it starts"),
      cli::number("time-limit", "", cli::quantity::plain(),
                  "stop the search after so many seconds (exit status 1, nothing written)")
          .positive(),
  };
  command.run = [](const cli::Invocation& run) {
    return run.cases.front().flag("hits") ? count_products(run) : list_products(run);
  };
  return cli::Program{"carmix", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) {
  // The arguments are moved up by one so that "site" stands where the program name would. The
  // count is tested first, because with no arguments argv[1] is a null pointer.
  if (argc >= 2 && std::string_view(argv[1]) == "site") return run_site_command(argc - 1, argv + 1);
  return cli::run_command_line(program(), argc, argv);
}

}  // namespace carmix
