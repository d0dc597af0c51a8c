// The dialogue in the order the user sees it. Answers not typed (an empty
// value) leave their variable at 0; nothing is checked here, every fault
// comes from the pad formulas or from the input itself.
#include "programs/lossnet/dialogue.hpp"

#include <cstdint>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "programs/lossnet/pad.hpp"

namespace lossnet {

namespace {

constexpr int kInput = 5;
constexpr int kOutput = 6;

constexpr std::string_view kBanner = "(/,' * Pad Attenuator with Different Zs in & out *',/)";
constexpr std::string_view kAskZ1 = "('  Enter Z1 (ohms) = _')";
constexpr std::string_view kAskZ2 = "('  Enter Z2 (ohms) = _')";
constexpr std::string_view kMinimumLoss = "(/,'  Minimum-loss pad = ',F8.1,'(db)')";
constexpr std::string_view kAskRange = "('  Enter Loss (start,stop step) (db) = _')";
constexpr std::string_view kTableHeading =
    "(/,'            resistor values in ohms',"
    "/,'   Zin   SHUNT  R  SERIES R  SHUNT  R   Zou   Loss(db)',"
    "/,'  -----  --------  --------  --------  -----  --------')";
constexpr std::string_view kTableRow = "(2X,F5.1,3(2X,F8.1),2X,F5.1,2X,F8.3)";

}  // namespace

void run_dialogue() {
  console::open_unit(kInput, "CON", console::OpenMode::Console);
  console::open_unit(kOutput, "CON", console::OpenMode::Console);

  console::write_formatted(kOutput, kBanner);
  Real Z1;
  Real Z2;
  console::write_formatted(kOutput, kAskZ1);
  console::read_free(kInput, {Z1});
  console::write_formatted(kOutput, kAskZ2);
  console::read_free(kInput, {Z2});

  // The larger impedance is always the "Zin" side; equal ones stay put.
  if (Z2 > Z1) std::swap(Z1, Z2);

  Real Lmin = minimum_loss(Z1, Z2);
  console::write_formatted(kOutput, kMinimumLoss, {Lmin});

  Real start;
  Real stop;
  Real step;
  console::write_formatted(kOutput, kAskRange);
  console::read_free(kInput, {start, stop, step});

  start = table_start(Lmin, start);
  std::int32_t rows = row_count(start, stop, step);

  console::write_formatted(kOutput, kTableHeading);
  // A 64-bit counter, so that a row count of the largest 32-bit value ends.
  for (std::int64_t i = 1; i <= rows; ++i) {
    Real L = console::to_real(static_cast<std::int32_t>(i - 1)) * step + start;
    PadRow row = pad_row(Z1, Z2, L);
    console::write_formatted(kOutput, kTableRow, {Z1, row.R1, row.R2, row.R3, Z2, L});
  }
}

}  // namespace lossnet
