// Every record goes through the console layer's templates: unit 5 reads the
// keyboard, unit 6 writes the console, and the report file is a file unit
// on a new file in every processing cycle, which replaces CARMIX.OUT once
// complete. While a cycle searches and reports, a Ctrl-C (or a hangup or
// SIGTERM) ends the program at the next check, the previous report intact.
#include "programs/carmix/dialogue.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "programs/carmix/interruption.hpp"
#include "programs/carmix/memory_limit.hpp"
#include "programs/carmix/notes.hpp"
#include "programs/carmix/product_estimate.hpp"
#include "programs/carmix/report_file.hpp"
#include "programs/carmix/search.hpp"

namespace carmix {

namespace {

using console::OpenMode;
using console::write_formatted;

constexpr int kInput = 5;
constexpr int kOutput = 6;
constexpr int kReport = 7;
constexpr const char* kReportName = "CARMIX.OUT";

constexpr const char* kTitle = "(//,' - - InterModulation of 7 carriers - -',//)";
constexpr const char* kWindowsStart =
    "(//,'  Windows :  Lower-Freq-Upper     Lower-Nord-Upper',/,'          ',2(2X,F8.3),7X,I2,9X,I2)";
constexpr const char* kWindowsEntry =
    "(////////////,'  Windows :  Lower-Freq-Upper     Lower-Nord-Upper',/,'          ',2(2X,F8.3),7X,I2,"
    "9X,I2)";
constexpr const char* kWindowsReport =
    "(/,'  Windows :  Lower-Freq-Upper     Lower-Nord-Upper',/,'          ',2(2X,F8.3),7X,I2,9X,I2)";
constexpr const char* kCarriersRecord =
    "(/,'  Carriers:    Fa       Fb       Fc       Fd       Fe   ','    Fo1      Fo2  ',/,'          ',"
    "7(1X,F8.3))";
constexpr const char* kGap3 = "(///)";
constexpr const char* kPromptWindow = "('  ENTER FL,FU = _')";
constexpr const char* kPromptOrder = "('  ENTER UPPER ORDER = _')";
constexpr const char* kPromptCarriers = "('  ENTER FA,FB,FC,FD,FE,FO1,FO2 = _')";
constexpr const char* kConfirm = "(////////,' ready to process (y/n) ?')";
constexpr const char* kAnswerAtConfirm = "(A)";
constexpr const char* kAnswerAtAgain = "(a)";
constexpr const char* kGap4 = "(////)";
constexpr const char* kProcessing = "(/,'      processing...........................',//)";
constexpr const char* kOpenedOld = "(/,'  ..........opened OLD file: CARMIX.OUT  ',/)";
constexpr const char* kOpenedNew = "(/,'  ..........opened NEW file: CARMIX.OUT  ',/)";
constexpr const char* kNotOpened = "(/,'  NOT able to open NEW file: CARMIX.OUT  ',/)";
constexpr const char* kNoProducts = "(/,'  *****  No Products found In-Band  *****',/)";
constexpr const char* kColumnHeads =
    "(/,'  Ind Prod Frq NxFa NxFb NxFc NxFd NxFe',' NxFo1 NxFo2 No Note')";
constexpr const char* kListingLine = "(2X,I3,1X,F8.3,5(2X,I3),2(3X,I3),1X,I2,1X,A,A)";
constexpr const char* kListingEnd = "(/)";
constexpr const char* kListingHint = "(/,'  .....data listing in file: CARMIX.OUT  ',/)";
constexpr const char* kAgain = "(/,'  again (y/n) ? _')";
constexpr const char* kSignOff = "(/,'  ...InterModulation 7 - STOP  [Vexo]',/)";
constexpr const char* kProgress =
    "('+      ',I2,'=ORDER',2X,I2,'FA ',I2,'FB ',I2,'FC ',I2,'FD ',I2,'FE ',I2,'FO1 ',I2,'FO2 =',F9.3,5X)";

struct Values {
  Carriers carriers{450.35f, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, 460.3f};
  float FL = 449.575f;
  float FU = 449.625f;
  std::int32_t lower_order = 1;
  std::int32_t upper_order = 2;
};

// The console output gathers in a buffer until the next question; during a
// long search the progress records are pushed out at least this often.
constexpr std::chrono::milliseconds kProgressInterval{250};
// Products found in a row between two looks at the clock: at high orders
// they come a million a second, and a clock read costs about as much as
// formatting the record. The search's own checkpoints still look at it when
// products are rare.
constexpr std::uint32_t kProductsPerClockLook = 64;

/// Overprints one console line with the product just found, and stops the
/// search when a watched signal has come.
class ConsoleProgress : public ProgressSink {
 public:
  void product_found(std::int32_t order, const Product& p) override {
    const Coefficients& n = p.coefficients;
    write_formatted(kOutput, kProgress, {order, n[0], n[1], n[2], n[3], n[4], n[5], n[6], p.frequency});
    unshown_ = true;
    if (++found_since_look_ < kProductsPerClockLook) {
      check_interrupt();
      return;
    }
    checkpoint();
  }

  void checkpoint() override {
    check_interrupt();
    if (!unshown_) return;
    found_since_look_ = 0;
    const auto now = Clock::now();
    if (now - last_shown_ < kProgressInterval) return;
    console::flush_unit(kOutput);
    last_shown_ = now;
    unshown_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_shown_ = Clock::now();
  bool unshown_ = false;
  std::uint32_t found_since_look_ = 0;
};

/// Room for the products the search is estimated to find, within the
/// memory limit; the most products the limit allows.
std::size_t prepare_table(const Values& v, std::vector<Product>& table) {
  const std::size_t largest = static_cast<std::size_t>(
      std::min<std::uint64_t>(default_memory_limit() / kBytesPerTabledProduct, table.max_size()));
  EstimateQuery q;
  const std::array<float, kCarrierCount> carriers = v.carriers.values();
  for (int k = 0; k < kCarrierCount; ++k) q.carriers[static_cast<std::size_t>(k)] = carriers[static_cast<std::size_t>(k)];
  q.FL = v.FL;
  q.FU = v.FU;
  q.lower_order = v.lower_order;
  q.upper_order = v.upper_order;
  q.coefficient_limit = coefficient_limit(v.upper_order);
  if (std::all_of(carriers.begin(), carriers.end(), [](float f) { return std::isfinite(f); }) &&
      std::isfinite(v.FL) && std::isfinite(v.FU)) {
    const double expected = estimate_products(q, 1000) * 1.25;
    if (expected < static_cast<double>(largest)) {
      // A table that could not have this room finds out as it grows.
      try {
        table.reserve(static_cast<std::size_t>(expected));
      } catch (const std::bad_alloc&) {
      }
    }
  }
  return largest;
}

/// find_products, with a table that outgrows the memory, or the limit set
/// on it, turned into a failure report that says how far the search came.
void search(const Values& v, std::vector<Product>& table, ProgressSink& progress) {
  try {
    const std::size_t largest = prepare_table(v, table);
    find_products(v.carriers, v.FL, v.FU, v.lower_order, v.upper_order, table, progress, kCarrierCount, largest);
  } catch (const std::bad_alloc&) {
    const std::size_t found = table.size();
    std::vector<Product>().swap(table);
    console::Failure failure = console::memory_failure();
    failure.message = "not enough memory for the product table after " + std::to_string(found) + " products";
    console::raise(failure);
  }
}

void write_windows(int unit, const char* format, const Values& v) {
  write_formatted(unit, format, {v.FL, v.FU, v.lower_order, v.upper_order});
}

void write_carriers(int unit, const Values& v) {
  const Carriers& c = v.carriers;
  write_formatted(unit, kCarriersRecord, {c.FA, c.FB, c.FC, c.FD, c.FE, c.FO1, c.FO2});
}

bool answered_yes(const char* format) {
  char answer[1] = {' '};
  console::read_formatted(kInput, format, {console::CharItem(answer)});
  return answer[0] == 'y' || answer[0] == 'Y';
}

/// Asks for new values until the user confirms them.
void enter_values(Values& v) {
  do {
    write_formatted(kOutput, kGap3);
    write_formatted(kOutput, kPromptWindow);
    console::read_free(kInput, {v.FL, v.FU});
    write_formatted(kOutput, kPromptOrder);
    console::read_free(kInput, {v.upper_order});
    write_formatted(kOutput, kPromptCarriers);
    Carriers& c = v.carriers;
    console::read_free(kInput, {c.FA, c.FB, c.FC, c.FD, c.FE, c.FO1, c.FO2});
    write_windows(kOutput, kWindowsEntry, v);
    write_carriers(kOutput, v);
    write_formatted(kOutput, kConfirm);
  } while (!answered_yes(kAnswerAtConfirm));
}

/// Starts a new report for CARMIX.OUT; false when none can be written.
bool open_report(ReportFile& report) {
  switch (report.open()) {
    case ReportFile::Opening::Old:
      write_formatted(kOutput, kOpenedOld);
      return true;
    case ReportFile::Opening::New:
      write_formatted(kOutput, kOpenedNew);
      return true;
    case ReportFile::Opening::Failed:
      break;
  }
  write_formatted(kOutput, kNotOpened);
  return false;
}

/// One report pass; false when the table is empty and the cycle ends here.
/// `file` is the report file the pass writes, if it writes one.
bool write_report(int unit, const Values& v, const std::vector<Product>& table, ReportFile* file = nullptr) {
  write_windows(unit, kWindowsReport, v);
  write_carriers(unit, v);
  if (table.empty()) return false;
  write_formatted(unit, kColumnHeads);
  std::int32_t row = 0;
  for (const Product& p : table) {
    ++row;
    const Coefficients& n = p.coefficients;
    const Note note = product_note(n);
    const auto order = static_cast<std::int32_t>(product_order(n));
    write_formatted(unit, kListingLine,
                    {row, p.frequency, n[0], n[1], n[2], n[3], n[4], n[5], n[6], order, note.first_half,
                     note.second_half});
    check_interrupt();
    if (file != nullptr) file->line_written();
  }
  write_formatted(unit, kListingEnd);
  return true;
}

/// The file pass into a new report, which then replaces CARMIX.OUT; false
/// when the table is empty. On any failure the new report is removed.
bool write_report_file(ReportFile& report, const Values& v, const std::vector<Product>& table) {
  try {
    const bool listed = write_report(kReport, v, table, &report);
    report.commit();
    return listed;
  } catch (const console::FailureError& error) {
    report.fail(error.failure());
  } catch (...) {
    report.discard();
    throw;
  }
}

/// One processing cycle: search, report file, console report.
void process(const Values& v, std::vector<Product>& table) {
  InterruptWatch watch;
  write_formatted(kOutput, kGap4);
  write_formatted(kOutput, kProcessing);
  // Shown before the search starts, however long it takes.
  console::flush_unit(kOutput);
  ConsoleProgress progress;
  search(v, table, progress);
  console::flush_unit(kOutput);

  write_formatted(kOutput, kGap4);
  ReportFile report(kReport, kReportName);
  if (open_report(report)) {
    if (!write_report_file(report, v, table)) {
      write_formatted(kOutput, kNoProducts);
    } else {
      write_report(kOutput, v, table);
      write_formatted(kOutput, kListingHint);
    }
  } else if (!write_report(kOutput, v, table)) {
    // Without a report file the console shows the report alone, and
    // no hint points at a file that holds nothing.
    write_formatted(kOutput, kNoProducts);
  }
  check_interrupt();
}

/// Ends the console line that a search or a listing left open, then the
/// program, by the signal that interrupted it.
[[noreturn]] void end_after_interrupt(int signal) {
  try {
    console::close_unit(kOutput);
    console::flush_unit(kInput);
  } catch (...) {
    // The program ends by the signal in any case.
  }
  end_by_signal(signal);
}

/// Reports of runs killed during their file pass are removed; standard
/// error says so, the dialogue's own output stays as it is.
void remove_stale_reports() {
  for (const std::string& removed : ReportFile::remove_stale(kReportName)) {
    const std::string note = "carmix: removed " + removed + ", a report left unfinished by a run that ended\n";
    (void)!::write(2, note.data(), note.size());
  }
}

}  // namespace

void run_dialogue() {
  // A file-size limit then fails the write that passes it (EFBIG), which
  // the report reports as a full device, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  remove_stale_reports();
  console::open_unit(kInput, "con", OpenMode::Console);
  console::open_unit(kOutput, "con", OpenMode::Console);
  write_formatted(kOutput, kTitle);
  Values v;
  std::vector<Product> table;
  write_windows(kOutput, kWindowsStart, v);
  write_carriers(kOutput, v);

  do {
    enter_values(v);

    try {
      process(v, table);
    } catch (const Interrupted& interrupted) {
      end_after_interrupt(interrupted.signal);
    }

    write_formatted(kOutput, kAgain);
  } while (answered_yes(kAnswerAtAgain));

  write_formatted(kOutput, kSignOff);
}

}  // namespace carmix
