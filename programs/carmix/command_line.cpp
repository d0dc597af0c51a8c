// One command. A listing has one row per product, in the dialogue's order
// (ascending frequency, equal frequencies in discovery order): F, the seven
// coefficients NxFa ... NxFo2, the order No and the Note, the names the
// listing heads them with. --hits gives one row per upper order instead:
// Order, Hits and LowestNo (left out when nothing is found), counted without
// keeping the products, so that any number of them can be counted.
#include "programs/carmix/command_line.hpp"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.hpp"
#include "programs/carmix/notes.hpp"
#include "programs/carmix/search.hpp"

namespace carmix {

namespace {

constexpr std::string_view kCoefficientNames[kCarrierCount] = {"NxFa", "NxFb", "NxFc", "NxFd",
                                                               "NxFe", "NxFo1", "NxFo2"};
constexpr std::int32_t kLowerOrder = 1;

struct Window {
  float FL = 0;
  float FU = 0;
};

/// A frequency: a bare number is in MHz, as the dialogue takes it ("450.35"
/// is the float nearest 450.35); a prefix or unit says otherwise ("2.4G",
/// "450350kHz"), and the value is moved to MHz.
cli::ParsedValue parse_frequency(std::string_view text) {
  return cli::parse_value(text, cli::quantity::megahertz());
}

/// "449:451": the two edges, each a frequency.
Window parse_window(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    throw cli::UsageError("--window takes the lower and upper edge as FL:FU (such as 449:451), not '" + text +
                          "'");
  auto edge = [&](std::string_view part, std::string_view which) {
    const cli::ParsedValue parsed = parse_frequency(part);
    if (!parsed.value) throw cli::UsageError("--window: the " + std::string(which) + " edge " + parsed.error);
    return parsed.value->single;
  };
  const Window window{edge(std::string_view(text).substr(0, colon), "lower"),
                      edge(std::string_view(text).substr(colon + 1), "upper")};
  if (window.FL > window.FU)
    throw cli::UsageError("--window " + text + ": the lower edge is above the upper edge");
  return window;
}

/// The carriers given, in the order FA, FB, FC, FD, FE, FO1, FO2, and how
/// many of them there are.
struct GivenCarriers {
  Carriers carriers;
  int count = 0;
};

GivenCarriers parse_carriers(const std::string& text) {
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (parts.size() > static_cast<std::size_t>(kCarrierCount))
    throw cli::UsageError("--carriers takes one to seven carriers (FA,FB,FC,FD,FE,FO1,FO2 in that order), not " +
                          std::to_string(parts.size()));
  constexpr const char* kCarrierNames[kCarrierCount] = {"FA", "FB", "FC", "FD", "FE", "FO1", "FO2"};
  GivenCarriers given;
  float* slots[kCarrierCount] = {&given.carriers.FA, &given.carriers.FB,  &given.carriers.FC, &given.carriers.FD,
                                 &given.carriers.FE, &given.carriers.FO1, &given.carriers.FO2};
  for (std::string_view part : parts) {
    const cli::ParsedValue parsed = parse_frequency(part);
    if (!parsed.value)
      throw cli::UsageError("--carriers: " + std::string(kCarrierNames[given.count]) + " " + parsed.error);
    *slots[given.count++] = parsed.value->single;
  }
  return given;
}

std::int32_t upper_order(const cli::Case& c) {
  const std::int32_t order = c.integer("order");
  if (order < kLowerOrder)
    throw cli::UsageError("--order takes the upper order, a whole number from 1, not " + std::to_string(order));
  return order;
}

/// The listing needs no progress records.
class NoProgress : public ProgressSink {
 public:
  void product_found(std::int32_t, const Product&) override {}
};

class HitCounter : public ProgressSink {
 public:
  void product_found(std::int32_t order, const Product&) override {
    ++hits;
    lowest = std::min(lowest, order);
  }
  std::int64_t hits = 0;
  std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
};

void add_product(cli::Results& results, const Product& p) {
  cli::Row& row = results.add_row();
  row.set("F", p.frequency, "MHz");
  const Coefficients& n = p.coefficients;
  for (int k = 0; k < kCarrierCount; ++k) row.set(kCoefficientNames[k], static_cast<std::int64_t>(n[k]));
  row.set("No", product_order(n));
  const Note note = product_note(n);
  row.set("Note", std::string(note.first_half) + std::string(note.second_half));
}

/// A table without rows would be an empty line: a listing that finds
/// nothing says so, and its CSV still has its header row.
void write_empty_listing(const cli::Invocation& run) {
  switch (run.format) {
    case cli::Format::Table:
      run.out << "no products in the window\n";
      return;
    case cli::Format::Csv: {
      run.out << cli::field_key("F", "MHz");
      for (std::string_view name : kCoefficientNames) run.out << ',' << name;
      run.out << ",No,Note\n";
      return;
    }
    case cli::Format::Json:
      run.out << "[]\n";
      return;
  }
}

int list_products(const cli::Invocation& run) {
  if (run.cases.size() > 1)
    throw cli::UsageError("a listing takes one upper order; a list or range of them (--order 3:27:1) needs --hits");
  const cli::Case& c = run.cases.front();
  const Window window = parse_window(c.text("window"));
  const GivenCarriers given = parse_carriers(c.text("carriers"));
  const std::int32_t order = upper_order(c);

  std::vector<Product> table;
  NoProgress progress;
  try {
    find_products(given.carriers, window.FL, window.FU, kLowerOrder, order, table, progress, given.count);
  } catch (const std::bad_alloc&) {
    const std::size_t found = table.size();
    std::vector<Product>().swap(table);
    run.err << run.program << ": not enough memory for the product table after " << found
            << " products; --hits counts them without a table\n";
    return 1;
  }
  if (table.empty()) {
    write_empty_listing(run);
    return 0;
  }
  try {
    cli::Results results;
    for (const Product& p : table) add_product(results, p);
    write_results(run.out, results, run.format);
  } catch (const std::bad_alloc&) {
    run.err << run.program << ": not enough memory to list " << table.size()
            << " products; --hits counts them without a listing\n";
    return 1;
  }
  return 0;
}

int count_products(const cli::Invocation& run) {
  cli::Results results;
  for (const cli::Case& c : run.cases) {
    const Window window = parse_window(c.text("window"));
    const GivenCarriers given = parse_carriers(c.text("carriers"));
    const std::int32_t order = upper_order(c);
    HitCounter counter;
    tell_products(given.carriers, window.FL, window.FU, kLowerOrder, order, counter, given.count);
    cli::Row& row = results.add_row();
    row.set("Order", static_cast<std::int64_t>(order));
    row.set("Hits", counter.hits);
    if (counter.hits > 0) row.set("LowestNo", static_cast<std::int64_t>(counter.lowest));
  }
  write_results(run.out, results, run.format);
  return 0;
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "carmix: the intermodulation products of one to seven carriers inside a frequency window,\n"
      "every integer combination up to the upper order, sorted by frequency, with the note telling\n"
      "which carriers take part.";
  command.examples = {
      "carmix --window 449:451 --order 27 --carriers 450.35,453.7,453.325,453.2,472.8375,444.6,460.3",
      "carmix --window 8.5:9.5 --order 3 --carriers 10,11 --csv",
      "carmix --window 449:451 --order 3:27:1 --carriers 450.35,453.7,444.6 --hits",
  };
  command.options = {
      cli::text("window",
                "the frequency window FL:FU, both edges included: MHz, or a prefix or unit (449:451, "
                "449MHz:451MHz, 0.449G:0.451G)")
          .needed(),
      cli::number("order", "Order", cli::quantity::whole_number(),
                  "the upper order: the most that the sizes of a product's coefficients add up to; with --hits a "
                  "list or range of them")
          .needed(),
      cli::text("carriers",
                "FA,FB,FC,FD,FE,FO1,FO2 in that order, one to seven, in MHz like the window; a carrier not "
                "given takes part in no product (a carrier given as 0 is one at 0 MHz)")
          .needed(),
      cli::flag("hits", "only the number of products and the lowest order among them, one row per upper order"),
  };
  command.run = [](const cli::Invocation& run) {
    return run.cases.front().flag("hits") ? count_products(run) : list_products(run);
  };
  return cli::Program{"carmix", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace carmix
