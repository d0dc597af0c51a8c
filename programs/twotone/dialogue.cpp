// The twotone dialogue in the order the user meets it. Everything is written
// to and read from the terminal channel (unit 0), whose line control moves
// the cursor after each typed answer. The gain, intercept and compression
// estimate of the measurement serve all three input-level lines.
#include "programs/twotone/dialogue.hpp"

#include <string_view>

#include "console/console.hpp"
#include "programs/twotone/intercept.hpp"

namespace twotone {

namespace {

// Unit 0 is the terminal channel: questions and answers share it.
constexpr int kInput = 0;
constexpr int kOutput = 0;

constexpr std::string_view kBanner1 =
    "(/,'     Inter-Modulation Ratio of Two Tones - 3rd order   ',/,"
    "'  -----------------------------------------------------')";
constexpr std::string_view kBanner2 =
    "(/,'  *\"2-tone level\" refers to the power of an individual ',/,"
    "' carrier in a equal level 2-tone test measurement.     ')";
constexpr std::string_view kBanner3 =
    "(/,'  *\"products down\" refers to the difference between a  ',/,"
    "' single distortion product amplitude & a 2-tone level. ')";
constexpr std::string_view kBanner4 =
    "(/,'  **note: add 3db to 2-tone level for total powers.    ',/,"
    "'          add 6db to intercept point to agree with the ',/,"
    "'      method used in most manufacturers specifications.')";
constexpr std::string_view kBanner5 =
    "(/,'  -----------------------------------------------------',/,"
    "'  twotone-[qvl:13feb87]',/)";
constexpr std::string_view kAskGain = "('  Enter small signal gain (db)=_')";
constexpr std::string_view kAskDown = "('  Enter 3rd order products down (db)=_')";
constexpr std::string_view kAskLevel = "('  Enter 2-tone level OUT (dbm)=_')";
constexpr std::string_view kIntercept = "('  Extrapolated 3rd order Intercept Point=',F8.2,'(dbm out)')";
constexpr std::string_view kCompression = "('  2-tone 1DB gain compression at',F8.2,'(dbm out)')";
constexpr std::string_view kInputLevel = "('  2-tone level=',F8.2,'(dbm in)')";
constexpr std::string_view kStars = "('  *****',/)";
constexpr std::string_view kAskRequiredDown = "('  Enter required 3rd order products down (db)=_')";
constexpr std::string_view kAtLevel = "('  at 2-tone level=',F8.2,'(dbm out)')";
constexpr std::string_view kAskRequiredLevel = "('  Enter required 2-tone level (dbm out)= _')";
constexpr std::string_view kUndefined = "('  * At or Beyond intercept point condition undefined *')";
constexpr std::string_view kAtDown = "('  at 3rd order products down=',F8.2,'(db)')";

/// A prompt and its one free-form answer. An empty answer leaves the value
/// as it was, which is why the values live for the whole dialogue.
void ask(std::string_view prompt, Real& value) {
  console::write_formatted(kOutput, prompt);
  console::read_free(kInput, {value});
}

/// The input level is only shown while the output level is clearly below
/// compression.
void write_input_level(Real output_level, Real gain, Real compression) {
  Real level_in = input_level(output_level, gain);
  if (clearly_below_compression(compression, output_level))
    console::write_formatted(kOutput, kInputLevel, {level_in});
}

}  // namespace

void run_dialogue() {
  Real gain;
  Real products_down;
  Real tone_level;
  Real required_level;

  for (std::string_view banner : {kBanner1, kBanner2, kBanner3, kBanner4, kBanner5})
    console::write_formatted(kOutput, banner);

  // The measurement.
  ask(kAskGain, gain);
  ask(kAskDown, products_down);
  products_down = products_down_magnitude(products_down);
  ask(kAskLevel, tone_level);

  const Real intercept = intercept_point(tone_level, products_down);
  console::write_formatted(kOutput, kIntercept, {intercept});
  const Real compression = compression_level(intercept);
  console::write_formatted(kOutput, kCompression, {compression});
  write_input_level(tone_level, gain, compression);
  console::write_formatted(kOutput, kStars);

  // What-if 1: the output level for a required products-down figure.
  ask(kAskRequiredDown, products_down);
  products_down = products_down_magnitude(products_down);
  tone_level = level_for_products_down(intercept, products_down);
  console::write_formatted(kOutput, kAtLevel, {tone_level});
  write_input_level(tone_level, gain, compression);
  console::write_formatted(kOutput, kStars);

  // What-if 2: the products-down figure at a required output level.
  ask(kAskRequiredLevel, required_level);
  products_down = products_down_at_level(intercept, required_level);
  if (beyond_intercept(products_down))
    console::write_formatted(kOutput, kUndefined);
  else
    console::write_formatted(kOutput, kAtDown, {products_down});
  write_input_level(required_level, gain, compression);
  console::write_formatted(kOutput, kStars);
}

}  // namespace twotone
