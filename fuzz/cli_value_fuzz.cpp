// Fuzzes the command line's value and sweep reader: any text, read for any
// of the suite's quantities, is a value or refused with a message; a value
// read is a finite float and double in the quantity's unit, whole when the
// quantity takes whole numbers, and a sweep holds at most the case limit.
//
// Input layout: byte 0 chooses the quantity, byte 1 whether the text is
// read as one value or as a sweep; the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/quantity.hpp"
#include "cli/sweep.hpp"

namespace {

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

cli::Quantity quantity_of(std::uint8_t choice) {
  switch (choice % 15) {
    case 0: return cli::quantity::plain();
    case 1: return cli::quantity::whole_number();
    case 2: return cli::quantity::gigahertz();
    case 3: return cli::quantity::megahertz();
    case 4: return cli::quantity::hertz();
    case 5: return cli::quantity::microhenry();
    case 6: return cli::quantity::nanohenry();
    case 7: return cli::quantity::picofarad();
    case 8: return cli::quantity::ohms();
    case 9: return cli::quantity::mmhos();
    case 10: return cli::quantity::volts();
    case 11: return cli::quantity::milliamps();
    case 12: return cli::quantity::decibels();
    case 13: return cli::quantity::dbm();
    default: return cli::quantity::millimetres();
  }
}

void check(const cli::Value& value, const cli::Quantity& quantity) {
  if (!std::isfinite(value.single) || !std::isfinite(value.precise)) violated("a value that is not finite");
  if (quantity.integer && value.precise != std::floor(value.precise)) violated("a whole number with a fraction");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const cli::Quantity quantity = quantity_of(data[0]);
  const bool sweep = data[1] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (sweep) {
    cli::ParsedSweep parsed = cli::parse_sweep(text, quantity);
    if (parsed.error.empty() == parsed.values.empty()) violated("a sweep with both values and an error, or neither");
    if (parsed.values.size() > cli::kMaxCases) violated("a sweep beyond the case limit");
    for (const cli::Value& value : parsed.values) check(value, quantity);
  } else {
    cli::ParsedValue parsed = cli::parse_value(text, quantity);
    if (parsed.value.has_value() == !parsed.error.empty()) violated("a value with an error, or neither");
    if (parsed.value) check(*parsed.value, quantity);
  }
  return 0;
}
