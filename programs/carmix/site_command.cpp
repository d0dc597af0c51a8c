// The summary is small (a row per receiver and per transmitter) and is
// written once complete; a listing of products can be long and is streamed,
// a receiver at a time. Files are read whole before anything is written, so
// a bad file leaves no output at all.
#include "programs/carmix/site_command.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.hpp"
#include "cli/meant_range.hpp"
#include "cli/progress_line.hpp"
#include "cli/row_stream.hpp"
#include "cli/stop_request.hpp"
#include "programs/carmix/exact_frequency.hpp"
#include "programs/carmix/memory_limit.hpp"
#include "programs/carmix/product_level.hpp"
#include "programs/carmix/site_analysis.hpp"
#include "programs/carmix/site_plot.hpp"
#include "programs/carmix/site_files.hpp"

namespace carmix {

namespace {

// Frequencies and bandwidths of a site stay below 10^6 MHz, so that every
// sum of a product up to the highest order fits 64 bits many times over.
constexpr std::int64_t kLargestSiteMillihertz = 1'000'000'000'000'000;
// The bound parse_orders enforces. With the frequency limit above, a product's frequency stays
// within 9 · 10^15 millihertz in size, against about 9.2 · 10^18 for a signed 64-bit number.
// list_products also relies on it being a single digit: its No column is one character wide.
constexpr int kHighestSiteOrder = 9;
// Compared with an estimate made before the work starts, not with a clock: check_size applies it
// to a count and list_channels to a whole ranking. --force lifts both.
constexpr double kLongestUnforcedSeconds = 60;

// Cuts the text at its commas and gives the orders ascending and without repeats: "5,3,5" becomes
// {3, 5}. The result has at least one entry, since an empty text is itself one empty part and is
// refused. list_products takes the highest order from the back, so the sorting matters beyond
// looks.
std::vector<int> parse_orders(const std::string& text) {
  std::vector<int> orders;
  std::size_t start = 0;
  // The test is <= and not <, so that the empty part after a trailing comma is seen and refused.
  // For "3," the size is 2 and the second round starts at 2, with an empty part; for "3,5" the
  // last start is 4, past the size of 3, and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string part = text.substr(start, comma - start);
    int order = 0;
    // At most two digits reach std::stoi, so it can neither fail to find a number nor run out of
    // range. "10" passes here and is refused by the range test after it, with the same message.
    const bool digits = !part.empty() && part.size() <= 2 &&
                        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) order = std::stoi(part);
    if (!digits || order < 1 || order > kHighestSiteOrder)
      throw cli::UsageError("--order takes orders from 1 to " + std::to_string(kHighestSiteOrder) +
                            ", separated by commas (3,5), not '" + part + "'");
    // A repeated order would bring its types in twice and count each of their hits double.
    if (std::find(orders.begin(), orders.end(), order) == orders.end()) orders.push_back(order);
    start = comma + 1;
  }
  std::sort(orders.begin(), orders.end());
  return orders;
}

template <class Entry>
void check_range(const std::vector<Entry>& entries, const std::string& option) {
  // Stops at the first entry over the limit, so the message names one entry even where several are
  // too large. An empty list passes, which is the case of --free without --rx.
  for (const Entry& e : entries) {
    if (e.frequency > kLargestSiteMillihertz || e.bandwidth > kLargestSiteMillihertz)
      throw cli::UsageError(option + ": " + e.name + " is beyond 10^6 MHz, the largest a site's frequencies go");
  }
}

// The largest number of decimals an entry of the list needs, so that a whole column can be written
// with the same number of them; 0 for an empty list.
template <class Entry>
int decimals_of(const std::vector<Entry>& entries, bool bandwidths) {
  int decimals = 0;
  for (const Entry& e : entries) decimals = std::max(decimals, decimals_needed(bandwidths ? e.bandwidth : e.frequency));
  return decimals;
}

// Rounds to whole percents and holds the share within 0 and 1: 0.256 gives "26 %", and a share a
// little above 1 still gives "100 %".
std::string percent_text(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", 100 * std::clamp(share, 0.0, 1.0));
  return text;
}

// What the command line and the files say, read once by read_site. The order of tx and rx is that
// of their reading, and the indices in SiteCounts, SiteProduct and Levels::power all refer to it,
// so neither list may be re-sorted after reading.
struct Site {
  std::vector<Transmitter> tx;
  std::vector<Receiver> rx;
  std::vector<int> orders;
  int max_tx = 3;
  std::vector<std::string> notes;  ///< values typed with their unit beyond the range meant
};

// Reads the options and both files before any output. The receivers may be missing here because
// --free can do without them; run_site and list_channels refuse the cases that do need them.
Site read_site(const cli::Case& c) {
  Site site;
  site.orders = parse_orders(c.text("order"));
  site.max_tx = c.integer("max-tx");
  // A file that cannot be read is a file fault: the usage status, 2.
  site.tx = read_transmitters(c.text("tx"), &site.notes);
  if (c.has("rx")) site.rx = read_receivers(c.text("rx"), &site.notes);
  check_range(site.tx, "--tx");
  check_range(site.rx, "--rx");
  return site;
}

// Refuses a count by its estimates, memory first and then time, before any of it is done. The
// method is passed on to both estimates because the ways of counting differ in cost. It has to be
// given the site that will really be counted: list_channels hands it a copy with the channels as
// receivers.
void check_size(const Site& site, const cli::Case& c, SiteCountMethod method) {
  std::uint64_t limit = default_memory_limit();
  // The size is read even with --force, so a mistyped --max-memory is refused in either case.
  if (c.has("max-memory")) {
    const auto size = parse_memory_size(c.text("max-memory"));
    if (!size)
      throw cli::UsageError("--max-memory takes a size such as 512MB or 2GB (a bare number is MB), not '" +
                            c.text("max-memory") + "'");
    limit = *size;
  }
  const double bytes = site_count_bytes(site.tx, site.rx, site.orders, site.max_tx, method);
  if (bytes > static_cast<double>(limit) && !c.flag("force"))
    throw cli::UsageError(std::to_string(site.tx.size()) + " transmitters, " + std::to_string(site.rx.size()) +
                          " receivers and --max-tx " + std::to_string(site.max_tx) + ": the count would take about " +
                          memory_text(bytes) + ", more than the limit of " + memory_text(static_cast<double>(limit)) +
                          " (--max-memory, half the machine's memory unless set); --force runs it anyway, a smaller "
                          "--max-tx or fewer orders take less");
  // Steps over steps per second: 3.6 · 10^11 steps at 1.2 · 10^9 a second are 300 seconds, over
  // the limit of 60, and the message then speaks of about 5 minutes.
  const double seconds =
      site_count_steps(site.tx, site.rx, site.orders, site.max_tx, method) / kSiteStepsPerSecond;
  if (seconds <= kLongestUnforcedSeconds || c.flag("force")) return;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", seconds / 60);
  throw cli::UsageError(std::to_string(site.tx.size()) + " transmitters, " + std::to_string(site.rx.size()) +
                        " receivers and --max-tx " + std::to_string(site.max_tx) + ": the count would take about " +
                        text + " minutes; --force runs it anyway, a smaller --max-tx or fewer orders take less");
}

/// The progress line and the stop checks.
class Watch {
 public:
  // The program's name goes to the progress line. One Watch serves a whole run, the plot as well
  // as the count after it, so its share starts again from the beginning when the next piece of
  // work reports.
  explicit Watch(const std::string& program) : line_(program) {}
  void operator()(double share) {
    // The stop check comes first and may throw, which leaves share_ at the last value reported
    // before the stop; the stop messages read it through share(). It runs at every call, while the
    // line is drawn only when due.
    cli::check_stop();
    share_ = share;
    if (line_.due()) line_.show(percent_text(share) + " of the site counted");
  }
  void wipe() { line_.wipe(); }
  double share() const { return share_; }

 private:
  cli::ProgressLine line_;
  double share_ = 0;
};

std::string megahertz(std::int64_t millihertz, int decimals) { return megahertz_text(millihertz, decimals); }

// Turns complete counts into two tables, receivers by hits and transmitters by hits. All cells are
// made as text first, since the column widths depend on every row. It needs counts whose rows
// follow site.rx and whose culprits follow site.tx.
int write_summary(const cli::Invocation& run, const Site& site, const SiteCounts& counts) {
  // One number of decimals for both tables, so that a receiver's and a transmitter's frequency can
  // be compared digit by digit.
  const int f_decimals = std::max(decimals_of(site.rx, false), decimals_of(site.tx, false));
  const int b_decimals = decimals_of(site.rx, true);
  // Types that hit anything get a column, in their fixed order.
  std::vector<std::size_t> shown_types;
  for (std::size_t t = 0; t < counts.types.size(); ++t) {
    bool any = false;
    // One receiver with a hit is enough to show the type for all of them. A type left out has only
    // zeros, so the type columns of a row still add up to its Hits.
    for (const auto& row : counts.hits) any = any || row[t] > 0;
    if (any) shown_types.push_back(t);
  }
  // The index into site.rx travels with the row, because after the sorting the position no longer
  // tells which receiver, or which row of counts.hits, it belongs to.
  struct ReceiverRow {
    std::size_t index;
    std::int64_t hits;
    std::vector<std::int64_t> by_order;
  };
  std::vector<ReceiverRow> receivers;
  for (std::size_t r = 0; r < site.rx.size(); ++r) {
    ReceiverRow row{r, 0, std::vector<std::int64_t>(site.orders.size(), 0)};
    for (std::size_t t = 0; t < counts.types.size(); ++t) {
      row.hits += counts.hits[r][t];
      // by_order runs parallel to site.orders. The search finds its order because the types were
      // made from these same orders; with counts of other orders it would give the end position
      // and the addition would write past the vector.
      const auto at = std::find(site.orders.begin(), site.orders.end(), counts.types[t].order) - site.orders.begin();
      row.by_order[static_cast<std::size_t>(at)] += counts.hits[r][t];
    }
    receivers.push_back(std::move(row));
  }
  // Stable, so receivers with equally many hits keep the order of their file and the same input
  // gives the same table.
  std::stable_sort(receivers.begin(), receivers.end(), [](const auto& a, const auto& b) { return a.hits > b.hits; });
  // Indices are sorted and not the transmitters, as counts.culprit is looked up by the original
  // position. One 2A−B hit adds 1 to A and 1 to B, so this column adds up to more than the
  // receivers' hits do.
  std::vector<std::size_t> culprits(site.tx.size());
  std::iota(culprits.begin(), culprits.end(), std::size_t{0});
  std::stable_sort(culprits.begin(), culprits.end(),
                   [&](std::size_t a, std::size_t b) { return counts.culprit[a] > counts.culprit[b]; });

  // The receivers' cells, then their columns.
  std::vector<std::vector<std::string>> receiver_cells;
  for (const ReceiverRow& row : receivers) {
    const Receiver& rx = site.rx[row.index];
    std::vector<std::string> cells = {rx.name, megahertz(rx.frequency, f_decimals), megahertz(rx.bandwidth, b_decimals),
                                      std::to_string(row.hits)};
    // The cells go in by position: the orders and then the shown types must follow in the same
    // sequence as the columns pushed below, or the numbers would stand under the wrong headings.
    for (std::int64_t n : row.by_order) cells.push_back(std::to_string(n));
    for (std::size_t t : shown_types) cells.push_back(std::to_string(counts.hits[row.index][t]));
    receiver_cells.push_back(std::move(cells));
  }
  std::vector<cli::StreamColumn> receiver_columns = {
      {"Receiver", "", 0, true}, {"F", "MHz", 0, false}, {"B", "MHz", 0, false}, {"Hits", "", 0, false}};
  for (int order : site.orders) receiver_columns.push_back({"O" + std::to_string(order), "", 0, false});
  for (std::size_t t : shown_types) receiver_columns.push_back({counts.types[t].name, "", 0, false});
  std::vector<std::vector<std::string>> culprit_cells;
  for (std::size_t x : culprits) {
    const Transmitter& tx = site.tx[x];
    culprit_cells.push_back({tx.name, megahertz(tx.frequency, f_decimals), std::to_string(counts.culprit[x])});
  }
  std::vector<cli::StreamColumn> culprit_columns = {
      {"Transmitter", "", 0, true}, {"F", "MHz", 0, false}, {"Hits", "", 0, false}};
  // Widens each column to its longest cell. A row must have at least as many cells as there are
  // columns, since it is read by the column's index.
  auto fit = [](std::vector<cli::StreamColumn>& columns, const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows)
      for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c].width = std::max(columns[c].width, cli::stream_text_width(row[c]));
  };
  fit(receiver_columns, receiver_cells);
  fit(culprit_columns, culprit_cells);
  auto write = [&](std::ostream& out, cli::Format format, const std::vector<cli::StreamColumn>& columns,
                   const std::vector<std::vector<std::string>>& rows) {
    cli::RowStream stream(out, format, columns);
    // The views point into the strings of the rows, which outlive the stream here; the vector is
    // reused from row to row to spare an allocation for each.
    std::vector<std::string_view> views;
    for (const auto& row : rows) {
      views.assign(row.begin(), row.end());
      stream.write_row(views);
    }
    stream.finish();
  };
  // A table prints both parts one after the other and JSON joins them in one object, but CSV holds
  // a single table with a single header: the receivers, or the transmitters with --culprits.
  const bool culprits_only = run.cases.front().flag("culprits");
  switch (run.format) {
    case cli::Format::Table:
      if (!culprits_only) {
        write(run.out, cli::Format::Table, receiver_columns, receiver_cells);
        run.out << '\n';
      }
      write(run.out, cli::Format::Table, culprit_columns, culprit_cells);
      break;
    case cli::Format::Csv:
      if (culprits_only) write(run.out, cli::Format::Csv, culprit_columns, culprit_cells);
      else write(run.out, cli::Format::Csv, receiver_columns, receiver_cells);
      break;
    case cli::Format::Json:
      if (culprits_only) {
        write(run.out, cli::Format::Json, culprit_columns, culprit_cells);
      } else {
        // The object around the two tables is written by hand, each stream supplying only the
        // value after its key. The comma and the closing brace therefore depend on both streams
        // being finished, which write does before it returns.
        run.out << "{\n\"receivers\": ";
        write(run.out, cli::Format::Json, receiver_columns, receiver_cells);
        run.out << ",\n\"culprits\": ";
        write(run.out, cli::Format::Json, culprit_columns, culprit_cells);
        run.out << "}\n";
      }
      break;
  }
  return 0;
}

/// The levels asked for: the transmitters' powers, their isolations, the
/// intercept and the threshold.
struct Levels {
  // Runs parallel to site.tx, so that the transmitter index in a product's term also finds its
  // power.
  std::vector<double> power;  ///< dBm, per transmitter
  // Set only when both --ip3 and --coupling were given, and so it doubles as the sign that levels
  // are wanted.
  std::optional<Isolations> isolations;
  double ip3 = 0;
  std::optional<double> threshold;
  bool on() const { return isolations.has_value(); }
  // May be called only when on() holds, as it reads the isolations without a check. A
  // std::invalid_argument from the level's calculation becomes a usage error that names
  // --coupling, so the user sees which option to look at.
  double of(const SiteProduct& p, const std::vector<Transmitter>& tx) const {
    try {
      return product_level(p, power, *isolations, ip3, tx);
    } catch (const std::invalid_argument& error) {
      throw cli::UsageError(std::string("--coupling: ") + error.what());
    }
  }
  // Strictly above: with a threshold of −100 dBm a product at exactly −100 is left out. Without a
  // threshold every product counts and no level is worked out, so this can be called with levels
  // off.
  bool counted(const SiteProduct& p, const std::vector<Transmitter>& tx) const {
    return !threshold || of(p, tx) > *threshold;
  }
};

// Gives either empty levels or complete ones: the intercept, the isolations and a power for every
// transmitter. A threshold without --ip3 is refused, so wherever a threshold is set the isolations
// are set too, which counted() relies on.
Levels read_levels(const cli::Case& c, const Site& site) {
  Levels levels;
  if (!c.has("ip3")) {
    if (c.has("coupling") || c.has("threshold"))
      throw cli::UsageError("--coupling and --threshold give levels by the intercept law: they need --ip3 dBm");
    return levels;
  }
  if (!c.has("coupling"))
    throw cli::UsageError("--ip3 needs --coupling: the isolation between two transmitters (dB) or a CSV file of them");
  levels.ip3 = c.real64("ip3");
  if (c.has("threshold")) levels.threshold = c.real64("threshold");
  // One power is pushed per transmitter, in order, or the whole run is refused; skipping one would
  // shift all the powers after it to the wrong transmitter.
  for (const Transmitter& t : site.tx) {
    const auto dBm = power_dBm(t.power);
    if (!dBm)
      throw cli::UsageError("--tx: the power of " + t.name + " ('" + t.power +
                            "') is needed for levels, with its unit: W, mW, dBm or dBW (in the value or the header)");
    levels.power.push_back(*dBm);
  }
  const std::string coupling = c.text("coupling");
  char* end = nullptr;
  const double dB = std::strtod(coupling.c_str(), &end);
  // Only a text that is a number to its last character is an isolation. "60" is 60 dB between any
  // two transmitters; in "60dB" the reading ends after two characters, and the whole text is taken
  // as a file's name.
  if (!coupling.empty() && end == coupling.c_str() + coupling.size()) {
    // Written as a negation so that "nan", which strtod reads as a number, is refused as well:
    // every comparison with it is false. "inf" falls to the upper limit.
    if (!(dB >= 0) || dB > 1000) throw cli::UsageError("--coupling takes an isolation from 0 to 1000 dB");
    levels.isolations.emplace(dB);
  } else {
    // Both the reading of the file and the matching with the site's transmitters are inside, so a
    // std::invalid_argument from either is reported under the file's name.
    try {
      // A file that cannot be read is a file fault, as the site's own.
      levels.isolations.emplace(read_isolations(coupling), site.tx);
    } catch (const std::invalid_argument& error) {
      throw cli::UsageError(coupling + ": " + error.what());
    }
  }
  return levels;
}

// Rounded for display only; the threshold is compared with the full value. With a threshold of
// −100, a level of −99.96 is kept and yet printed as "-100.0".
std::string level_text(double dBm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", dBm);
  return text;
}

/// The counts of the summary from every product one by one, those at or
/// below the threshold left out.
SiteCounts count_above(const Site& site, const Levels& levels, Watch& watch) {
  // Gives the same shape as count_site, so write_summary takes either. The types must be in place
  // before the listing starts, because p.type is an index into this very vector.
  SiteCounts counts;
  for (int order : site.orders)
    for (ProductType& t : product_types(order, site.max_tx)) counts.types.push_back(std::move(t));
  counts.hits.assign(site.rx.size(), std::vector<std::int64_t>(counts.types.size(), 0));
  counts.culprit.assign(site.tx.size(), 0);
  // Holds the products of one receiver at a time. The progress is that of the receivers done plus
  // the share of the present one: halfway through the second of four it is (1 + 0.5) / 4 = 0.375.
  // A stop thrown by the watch passes through to run_site, and no partial counts come out.
  for (std::size_t r = 0; r < site.rx.size(); ++r) {
    for (const SiteProduct& p : list_receiver(site.tx, site.rx[r], counts.types, [&](double share) {
           watch((static_cast<double>(r) + share) / static_cast<double>(site.rx.size()));
         })) {
      if (!levels.counted(p, site.tx)) continue;
      ++counts.hits[r][p.type];
      // Each transmitter of the product gains one hit whatever its coefficient: 2A−B counts once
      // for A, not twice.
      for (const auto& term : p.terms) ++counts.culprit[term.second];
    }
  }
  return counts;
}

int list_products(const cli::Invocation& run, const Site& site, const std::string& which, Watch& watch,
                  const Levels& levels) {
  // The receivers to list, in the order of the file and not by hits. A name that occurs more than
  // once in the file selects all its receivers. An unknown name is refused before the stream is
  // opened, so nothing has been written by then.
  std::vector<std::size_t> listed;
  for (std::size_t r = 0; r < site.rx.size(); ++r)
    if (which == "all" || site.rx[r].name == which) listed.push_back(r);
  if (listed.empty()) throw cli::UsageError("--list " + which + ": no receiver of that name in the --rx file");
  std::vector<ProductType> types;
  for (int order : site.orders)
    for (ProductType& t : product_types(order, site.max_tx)) types.push_back(std::move(t));
  const int f_decimals = decimals_of(site.tx, false);
  const int w_decimals = decimals_of(site.tx, true);
  std::vector<cli::StreamColumn> columns = {{"Receiver", "", 0, true}, {"F", "MHz", 0, false},
                                            {"W", "MHz", 0, false},     {"No", "", 1, false},
                                            {"type", "", 4, true},      {"formula", "", 0, true}};
  for (std::size_t r : listed) columns[0].width = std::max(columns[0].width, cli::stream_text_width(site.rx[r].name));
  for (const ProductType& t : types) columns[4].width = std::max(columns[4].width, cli::stream_text_width(t.name));
  // Room for the largest product of the highest order.
  std::int64_t fmax = 0;
  for (const Transmitter& t : site.tx) fmax = std::max(fmax, t.frequency);
  // Rows go out as they are found, so the width has to be a bound known beforehand. The sizes of a
  // product's coefficients add up to its order, so it lies at most at the order times the highest
  // frequency: 470 MHz with order 5 gives room for 2350. Whole multiples need no more decimals
  // than the frequencies themselves.
  columns[1].width = megahertz(fmax * site.orders.back(), f_decimals).size();
  // A starting width of one digit, the point and the decimals: bandwidths of 12.5 kHz need four
  // decimals, as in 0.0125, and give 6.
  columns[2].width = std::max<std::size_t>(1, static_cast<std::size_t>(w_decimals) + 2);
  // The column exists only with levels on, and the row below then has seven cells in place of six;
  // both must be decided by the same condition.
  if (levels.on()) columns.push_back({"Level", "dBm", 6, false});
  cli::RowStream stream(run.out, run.format, columns);
  std::size_t done = 0;
  try {
    for (std::size_t r : listed) {
      // The whole list of a receiver is in hand before its first row is written, so a stop from
      // the watch falls between receivers and not in the middle of one.
      const std::vector<SiteProduct> products =
          list_receiver(site.tx, site.rx[r], types, [&](double share) {
            watch((static_cast<double>(done) + share) / static_cast<double>(listed.size()));
          });
      // Takes the progress line away before rows are printed, so that the two do not mix on a
      // terminal.
      watch.wipe();
      for (const SiteProduct& p : products) {
        if (levels.on() && !levels.counted(p, site.tx)) continue;
        const std::string F = megahertz(p.frequency, f_decimals);
        const std::string W = megahertz(p.width, w_decimals);
        const std::string order = std::to_string(types[p.type].order);
        const std::string formula = product_formula(p, site.tx);
        const std::string level = levels.on() ? level_text(levels.of(p, site.tx)) : "";
        const std::string_view cells[7] = {site.rx[r].name, F, W, order, types[p.type].name, formula, level};
        stream.write_row(std::span<const std::string_view>(cells, levels.on() ? 7 : 6));
      }
      // Counted only after the last row of a receiver. The progress uses it as the receivers
      // behind, and the message after a stop as the number completely listed.
      ++done;
    }
  } catch (const cli::Stopped& stopped) {
    // The rows already written stay, and the stream is still finished so that the output is closed
    // in its format. The message says how far the listing came, and the status is that of the
    // stop.
    watch.wipe();
    stream.finish();
    run.err << run.program << ": " << cli::stop_text(stopped) << " after " << done << " of " << listed.size()
            << " receivers listed\n";
    return cli::stop_exit_status(stopped);
  }
  stream.finish();
  return 0;
}

/// --plot: the band and what lands in it, written whole before the rows.
int write_site_plot(const cli::Invocation& run, const Site& site, const std::string& path, Watch& watch) {
  // The name is tested before the work, so a wrong ending costs no waiting. Only the lower-case
  // ending is taken.
  if (!path.ends_with(".svg")) throw cli::UsageError("--plot draws SVG: name a FILE.svg, not " + path);
  cli::PlotFigure figure;
  try {
    // The figure is complete in memory before the file is touched, so a stop during the listing
    // leaves no part of a plot behind. A status of 0 tells run_site to go on with the rows; any
    // other ends the run.
    figure = site_figure(site.tx, site.rx, site.orders, site.max_tx, [&](double share) { watch(share); });
    watch.wipe();
  } catch (const cli::Stopped& stopped) {
    watch.wipe();
    run.err << run.program << ": " << cli::stop_report(stopped, watch.share(), "plot's listing") << '\n';
    return cli::stop_exit_status(stopped);
  }
  const std::string reason = cli::write_file_whole(path, cli::svg_text(figure));
  if (reason.empty()) return 0;
  run.err << run.program << ": cannot write the plot " << path << ": " << reason << '\n';
  return 1;
}

// Without --method it is fastest, and a word that is none of the three is refused rather than
// replaced by the default.
SiteCountMethod count_method(const cli::Case& c) {
  const std::string method = c.has("method") ? c.text("method") : "fastest";
  if (method == "fastest") return SiteCountMethod::fastest;
  if (method == "ranges") return SiteCountMethod::ranges;
  if (method == "histogram") return SiteCountMethod::histogram;
  throw cli::UsageError("--method " + method + ": not a way of counting; fastest, ranges or histogram");
}

/// A frequency option's value: a bare number in MHz, or with Hz, kHz,
/// MHz or GHz after it, read exactly.
std::int64_t frequency_option(std::string_view text, const std::string& what, std::vector<std::string>& notes) {
  // Splits the text after its leading number: "12.5kHz" gives a length of 4 and the unit "kHz".
  // Spaces between them are dropped, so "12.5 kHz" reads the same.
  const std::size_t length = decimal_number_length(text);
  std::string_view unit = text.substr(length);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  // The power of ten from the unit to MHz. Handing it to the reading, instead of multiplying a
  // double, keeps the value exact: 12.5 with a shift of −3 is 0.0125 MHz, or 12 500 000
  // millihertz.
  int shift = 0;
  if (unit == "Hz") shift = -6;
  else if (unit == "kHz") shift = -3;
  else if (unit == "GHz") shift = 3;
  else if (!unit.empty() && unit != "MHz")
    throw cli::UsageError(what + " takes a frequency in MHz or with Hz, kHz, MHz or GHz, not '" + std::string(text) + "'");
  const ExactReading reading = read_exact_megahertz(text.substr(0, length), shift);
  if (!reading.frequency) throw cli::UsageError(what + " " + std::string(text) + ": " + reading.error);
  if (reading.frequency->millihertz < 0 || reading.frequency->millihertz > kLargestSiteMillihertz)
    throw cli::UsageError(what + " " + std::string(text) + ": a frequency from 0 to 10^6 MHz");
  // Beyond the range meant, a bare number is most likely in another unit;
  // one typed with its unit is taken, and said.
  const double in_megahertz = static_cast<double>(reading.frequency->millihertz) / 1e9;
  const cli::Quantity megahertz = cli::quantity::megahertz();
  const std::optional<cli::MeantRange> meant = cli::meant_range(megahertz.dimension);
  if (meant && !cli::inside_meant(*meant, megahertz, in_megahertz)) {
    if (unit.empty()) throw cli::UsageError(cli::outside_meant_refusal(what, text, in_megahertz, megahertz, *meant));
    const std::string note = cli::outside_meant_note(what, in_megahertz, megahertz, *meant);
    // Both edges of --band are read under the same name and could give the same note; it is kept
    // once.
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
  }
  return reading.frequency->millihertz;
}

// A band of more channels than this is refused.
constexpr std::int64_t kLargestChannelCount = 1'000'000;

/// The raster channels of --band, each a receiver of --bandwidth (the
/// raster step by default), named by their frequency.
std::vector<Receiver> band_channels(const cli::Case& c, std::vector<std::string>& notes) {
  // Checks everything before building: both options, exactly one colon, the order of the edges,
  // the step and the number of channels. What it returns has at least one channel, the one at FL,
  // and list_channels relies on that when it reads the first.
  if (!c.has("band") || !c.has("raster"))
    throw cli::UsageError("--free takes the band as --band FL:FU and the channels' step as --raster (such as 12.5kHz)");
  const std::string band = c.text("band");
  const std::size_t colon = band.find(':');
  if (colon == std::string::npos || band.find(':', colon + 1) != std::string::npos)
    throw cli::UsageError("--band takes the lower and upper edge as FL:FU (such as 450:470), not '" + band + "'");
  const std::int64_t FL = frequency_option(std::string_view(band).substr(0, colon), "--band", notes);
  const std::int64_t FU = frequency_option(std::string_view(band).substr(colon + 1), "--band", notes);
  const std::int64_t step = frequency_option(c.text("raster"), "--raster", notes);
  const std::int64_t width = c.has("bandwidth") ? frequency_option(c.text("bandwidth"), "--bandwidth", notes) : step;
  if (FL > FU) throw cli::UsageError("--band " + band + ": the lower edge is above the upper edge");
  // This must come before the count of channels, which divides by the step; the loop that builds
  // them would also not end with a step of 0.
  if (step <= 0) throw cli::UsageError("--raster takes a step above 0");
  // Worked out without building the list: 450:470 with 12.5 kHz is 20 MHz / 12.5 kHz + 1 = 1601
  // channels. The division rounds down, so an upper edge off the raster adds no channel beyond it.
  if ((FU - FL) / step + 1 > kLargestChannelCount)
    throw cli::UsageError("--band " + band + " with --raster " + c.text("raster") + ": more than " +
                          std::to_string(kLargestChannelCount) + " channels; a narrower band or a larger step");
  std::vector<Receiver> channels;
  // Each channel lies at FL plus whole steps, so the larger need of the two is enough for all: 450
  // with a step of 0.0125 gives the names 450.0000, 450.0125 and so on.
  const int decimals = std::max(decimals_needed(FL), decimals_needed(step));
  for (std::int64_t f = FL; f <= FU; f += step) channels.push_back({megahertz_text(f, decimals), f, width});
  return channels;
}

/// The transmitters whose band overlaps a channel's.
std::vector<std::int64_t> transmitters_on(const std::vector<Transmitter>& tx, const std::vector<Receiver>& channels) {
  // Two bands overlap when their centres are no farther apart than half the sum of their widths.
  // Both sides are doubled to stay in whole numbers. Centres 12.5 kHz apart with both bands 12.5
  // kHz wide give 25 <= 25: touching edges count, as they do for the products.
  std::vector<std::int64_t> on(channels.size(), 0);
  for (std::size_t ch = 0; ch < channels.size(); ++ch)
    for (const Transmitter& t : tx)
      on[ch] += std::llabs(2 * t.frequency - 2 * channels[ch].frequency) <= t.bandwidth + channels[ch].bandwidth;
  return on;
}

// The columns come by value because their widths are set here from the rows. All rows must be at
// hand, so this suits the short tables of --free and not the streamed listing.
void write_rows(const cli::Invocation& run, std::vector<cli::StreamColumn> columns,
                const std::vector<std::vector<std::string>>& rows) {
  for (const auto& row : rows)
    for (std::size_t k = 0; k < columns.size(); ++k)
      columns[k].width = std::max(columns[k].width, cli::stream_text_width(row[k]));
  cli::RowStream stream(run.out, run.format, columns);
  std::vector<std::string_view> views;
  for (const auto& row : rows) {
    views.assign(row.begin(), row.end());
    stream.write_row(views);
  }
  stream.finish();
}

/// The channels of the band: for each, the products that reach it, the
/// lowest order among them (none: the channel is clean) and the
/// transmitters on it. With --rank, the clean channels without a
/// transmitter, ordered by the products a new transmitter there would add
/// on the receivers.
int list_channels(const cli::Invocation& run, Site site, const cli::Case& c, SiteCountMethod method, Watch& watch) {
  // Kept apart from the site's notes, which run_site has printed by now; adding to those would
  // lose them or say the old ones twice.
  std::vector<std::string> notes;
  const std::vector<Receiver> channels = band_channels(c, notes);
  // The channel rows have no note column: a value beyond the range meant is said here.
  for (const std::string& note : notes) run.err << run.program << ": note: " << note << '\n';
  const bool rank = c.flag("rank");
  if (rank && site.rx.empty()) throw cli::UsageError("--rank counts the new products on the receivers: it needs --rx");
  // The channels take the receivers' place, so that the estimates are made for the count done
  // next. The site itself keeps its real receivers, which the ranking needs.
  Site on_channels = site;
  on_channels.rx = channels;
  check_size(on_channels, c, method);
  // With --rank this count is the first half of the progress and the candidates are the second.
  const SiteCounts counts = count_site(site.tx, channels, site.orders, site.max_tx,
                                       [&](double share) { watch(rank ? share / 2 : share); }, method);
  const std::vector<std::int64_t> on = transmitters_on(site.tx, channels);
  std::vector<std::int64_t> hits(channels.size(), 0);
  // 0 means that no product reaches the channel, which is free to use since orders start at 1.
  // Only types with a hit are looked at, so lowest is 0 exactly where hits is 0.
  std::vector<int> lowest(channels.size(), 0);
  for (std::size_t ch = 0; ch < channels.size(); ++ch) {
    for (std::size_t t = 0; t < counts.types.size(); ++t) {
      if (counts.hits[ch][t] == 0) continue;
      hits[ch] += counts.hits[ch][t];
      if (lowest[ch] == 0 || counts.types[t].order < lowest[ch]) lowest[ch] = counts.types[t].order;
    }
  }
  const int b_decimals = decimals_needed(channels.front().bandwidth);
  if (!rank) {
    watch.wipe();
    std::vector<std::vector<std::string>> rows;
    // The state speaks of products alone. A channel can be clean and still have a transmitter on
    // it, which the TX column shows; only the ranking asks for both to be zero.
    for (std::size_t ch = 0; ch < channels.size(); ++ch)
      rows.push_back({channels[ch].name, megahertz(channels[ch].bandwidth, b_decimals), std::to_string(hits[ch]),
                      lowest[ch] == 0 ? "" : std::to_string(lowest[ch]), std::to_string(on[ch]),
                      hits[ch] == 0 ? "clean" : "reached"});
    write_rows(run, {{"F", "MHz", 0, false}, {"B", "MHz", 0, false}, {"Hits", "", 0, false},
                     {"LowestNo", "", 0, false}, {"TX", "", 0, false}, {"state", "", 0, true}},
               rows);
    return 0;
  }
  // Each candidate counted as one more transmitter: the hits it takes part in.
  std::vector<std::size_t> candidates;
  for (std::size_t ch = 0; ch < channels.size(); ++ch)
    if (hits[ch] == 0 && on[ch] == 0) candidates.push_back(ch);
  Site with_new = site;
  // One extra entry at the end of the list stands for the new transmitter, as wide as a channel.
  // It is reused for all candidates with only its frequency changed, and its last place is what
  // lets culprit.back() find its hits.
  with_new.tx.push_back({"NEW", 0, channels.front().bandwidth, ""});
  {
    // The cost of one count times the number of candidates: 1200 candidates of 0.1 seconds each
    // are 120 seconds, which needs --force. This is known only after the first count has told
    // which channels are clean.
    const double seconds = site_count_steps(with_new.tx, site.rx, site.orders, site.max_tx, method) *
                           static_cast<double>(candidates.size()) / kSiteStepsPerSecond;
    if (seconds > kLongestUnforcedSeconds && !c.flag("force"))
      throw cli::UsageError("--rank: the " + std::to_string(candidates.size()) +
                            " clean channels would take about " + std::to_string(static_cast<long long>(seconds / 60)) +
                            " minutes to rank; --force runs it anyway, a narrower band or fewer orders take less");
  }
  std::vector<std::pair<std::int64_t, std::size_t>> ranked;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    with_new.tx.back().frequency = channels[candidates[i]].frequency;
    // The new transmitter's own culprit count is exactly what it would add, so the hits the site
    // has already need no subtracting. The count gets no checkpoint; stops and progress are looked
    // at between candidates, by the watch below.
    const SiteCounts added = count_site(with_new.tx, site.rx, site.orders, site.max_tx, {}, method);
    ranked.push_back({added.culprit.back(), candidates[i]});
    // The division is reached only inside the loop, so without candidates nothing is divided by
    // zero and the table simply has no rows.
    watch(0.5 + 0.5 * static_cast<double>(i + 1) / static_cast<double>(candidates.size()));
  }
  watch.wipe();
  // Only the new hits are compared, and the sort is stable: channels that tie stay ascending in
  // frequency, as they were gathered. They still get ranks of their own, one after the other.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < ranked.size(); ++i)
    rows.push_back({std::to_string(i + 1), channels[ranked[i].second].name, std::to_string(ranked[i].first)});
  write_rows(run, {{"Rank", "", 0, false}, {"F", "MHz", 0, false}, {"NewHits", "", 0, false}}, rows);
  return 0;
}

// Reads and checks first, then plots if asked, then does one of: a listing, the channels, a count
// above a threshold or the plain count. A usage error is not caught here and goes on to the
// caller; the other ends are turned into a message and an exit status.
int run_site(const cli::Invocation& run) {
  const cli::Case& c = run.cases.front();
  const Site site = read_site(c);
  for (const std::string& note : site.notes) run.err << run.program << ": note: " << note << '\n';
  const SiteCountMethod method = count_method(c);
  // 0 stands for no limit typed; the option takes positive numbers only, so the two cannot be
  // confused.
  double limit = 0;
  if (c.has("time-limit")) limit = c.real64("time-limit");
  const cli::StopWatch stop(limit);
  // Declared outside the try, because the handlers wipe its line and read its last share after the
  // count has been left.
  Watch watch(run.program);
  const bool free = c.flag("free");
  if (!free && c.flag("rank")) throw cli::UsageError("--rank ranks the clean channels of --free");
  if (!free && !c.has("rx")) throw cli::UsageError("--rx FILE: the receivers' CSV file is needed (but with --free)");
  const Levels levels = read_levels(c, site);
  if (free && levels.on()) throw cli::UsageError("--free counts every product: --ip3, --coupling and --threshold are for the receivers");
  // The plot comes in addition to the rows, not in their place: after a status of 0 the run goes
  // on.
  if (c.has("plot")) {
    const int status = write_site_plot(run, site, c.text("plot"), watch);
    if (status != 0) return status;
  }
  if (c.has("list")) return list_products(run, site, c.text("list"), watch, levels);
  // The estimates are those of count_site on the site's receivers. A threshold run goes through
  // count_above instead, and --free makes its own check with the channels, so both are left out
  // here.
  if (!free && !levels.threshold) check_size(site, c, method);
  try {
    if (free) return list_channels(run, site, c, method, watch);
    // Levels without a threshold leave the counts as they are, since every product would be
    // counted, so that case takes the quicker way below.
    if (levels.threshold) {
      const SiteCounts counts = count_above(site, levels, watch);
      watch.wipe();
      return write_summary(run, site, counts);
    }
    const SiteCounts counts =
        count_site(site.tx, site.rx, site.orders, site.max_tx, [&](double share) { watch(share); }, method);
    // The summary is written only from a count that has returned, after the progress line is gone;
    // a stop or a lack of memory during the count therefore leaves no part of a table.
    watch.wipe();
    return write_summary(run, site, counts);
  } catch (const cli::Stopped& stopped) {
    watch.wipe();
    run.err << run.program << ": " << cli::stop_report(stopped, watch.share(), "count") << '\n';
    return cli::stop_exit_status(stopped);
  } catch (const std::bad_alloc&) {
    watch.wipe();
    run.err << run.program << ": not enough memory to count this site; fewer transmitters or a smaller --max-tx\n";
    return 1;
  } catch (const std::overflow_error& error) {
    // A count too large for its numbers is reported with the same advice as one too large for the
    // memory, and the same status of 1.
    watch.wipe();
    run.err << run.program << ": " << error.what() << "; fewer transmitters or a smaller --max-tx\n";
    return 1;
  }
}

// Describes the command to the option parser. The readers above lean on it: --tx is needed,
// --order and --max-tx have defaults and --max-tx stays within 2 to 5, so read_site takes these
// without asking whether they were given.
cli::Program program() {
  cli::Command command;
  command.summary =
      "carmix site: the intermodulation of a whole site. For every receiver, the products of distinct\n"
      "transmitters of the orders asked for whose band (widened by the transmitters' bandwidths)\n"
      "overlaps the receiver's band, counted by order and by type; receivers ranked by hits and the\n"
      "culprit transmitters by the hits they take part in; --list names each product on a receiver.\n"
      "Files: CSV with a header row (name, frequency, bandwidth, power for transmitters; name,\n"
      "frequency, bandwidth for receivers), ',' or ';' separated, a decimal comma with ';'; a bare\n"
      "number is in MHz, a header or value may name its unit (\"Bandwidth (kHz)\", \"200kHz\", or\n"
      "a prefix alone, \"200k\").";
  command.examples = {
      "carmix site --tx transmitters.csv --rx receivers.csv --order 3,5",
      "carmix site --tx transmitters.csv --rx receivers.csv --order 3 --list RX12",
      "carmix site --tx transmitters.csv --rx receivers.csv --order 3,5 --culprits --csv",
      "carmix site --tx transmitters.csv --free --band 450:470 --raster 12.5kHz",
      "carmix site --tx transmitters.csv --rx receivers.csv --free --band 450:470 --raster 12.5kHz --rank",
  };
  command.options = {
      cli::text("tx", "the transmitters' CSV file").needed(),
      cli::text("rx", "the receivers' CSV file (needed but with --free alone)"),
      cli::text("order", "the orders counted, 1 to 9, separated by commas (3,5)").or_else("3"),
      cli::number("max-tx", "", cli::quantity::whole_number(),
                  "the most distinct transmitters in one product, 2 to 5 (harmonics and two-transmitter "
                  "products are always counted)")
          .or_else("3")
          .range(2, 5),
      cli::text("list", "the products on this receiver (its name), or on every one (all), one row each"),
      cli::flag("culprits", "only the transmitters ranked by the hits they take part in"),
      cli::text("plot", "draw the band into FILE.svg: each receiver's passband and the products on it by order"),
      cli::number("ip3", "", cli::quantity::plain(),
                  "the third-order intercept of the transmitters' output stages (dBm): --list gives each product's "
                  "level by the n-th-order intercept law, from the powers in the --tx file"),
      cli::text("coupling", "with --ip3, the isolation between any two transmitters (dB), or a CSV file of "
                            "pairwise isolations (columns a, b, isolation)"),
      cli::number("threshold", "", cli::quantity::plain(),
                  "with --ip3, count and list only the products whose level is above this (dBm)"),
      cli::flag("free",
                "instead of the receivers, the raster channels of --band: the products reaching each, the lowest "
                "order among them (none: a clean channel) and the transmitters on it"),
      cli::text("band", "with --free, the band FL:FU (MHz, or with a unit: 450:470, 450MHz:470MHz)"),
      cli::text("raster", "with --free, the channels' step (12.5kHz); the first channel is at FL"),
      cli::text("bandwidth", "with --free, each channel's width (the raster step by default)"),
      cli::flag("rank", "with --free, the clean channels without a transmitter, ranked by the products a new "
                        "transmitter there (of --bandwidth) would add on the receivers, fewest first"),
      cli::text("method",
                "how the count goes, for comparison (the counts are the same): fastest (default), ranges "
                "(sorted ranges for every type) or histogram (a histogram of the transmitters' channels for every "
                "type of two or more transmitters where that is exact: one raster, one bandwidth)"),
      cli::flag("force", "run a count that would take more than about a minute or more memory than --max-memory"),
      cli::text("max-memory",
                "the most memory a count may take (512MB, 2GB; a bare number is MB), half the machine's memory by "
                "default: a count estimated to need more is refused before it starts"),
      cli::number("time-limit", "", cli::quantity::plain(), "stop after so many seconds (exit status 1)")
          .positive(),
  };
  // run_site gets the parsed options as an invocation and looks at its first case only.
  command.run = run_site;
  return cli::Program{"carmix site", command.summary, {command}};
}

}  // namespace

// The only function here outside the unnamed namespace, and so the one way in from other sources;
// it hands the description and the arguments to the shared command-line runner and returns its
// status.
int run_site_command(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace carmix
