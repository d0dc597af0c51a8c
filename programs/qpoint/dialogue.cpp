// The dialogue in the order the user sees it. All answers live for the
// whole run, so a value left empty on a later pass keeps the earlier one.
// Only the capital "N" ends the loop; any other answer asks again.
#include "programs/qpoint/dialogue.hpp"

#include <string_view>

#include "console/console.hpp"
#include "programs/qpoint/operating_point.hpp"

namespace qpoint {

namespace {

constexpr int kInput = 5;
constexpr int kOutput = 6;

constexpr std::string_view kOpening =
    "(/,2X,'Active BIAS of bipolar grounded emitter RF amplifier device',"
    "/2X,'the bias device is a PNP with a beta > that of the NPN',"
    "/,2X,'RF device.  The emitter of the bias device is tied to the ',"
    "/,2X,'collector of the RF device which is tied to VCC thru R3.',"
    "/,2X,'The collector of the bias device is tied to the base of',"
    "/,2X,'the RF device.  The base of the bias device is tied to',"
    "/,2X,'a voltage divider formed by R1 to ground and R2 to VCC'/)";
constexpr std::string_view kAskVCC = "(2X,'ENTER VCC =_')";
constexpr std::string_view kAskVBE = "(2X,'ENTER VBE  OF BIAS DEVICE =_')";
constexpr std::string_view kAskBb = "(2X,'ENTER BETA OF BIAS DEVICE =_')";
constexpr std::string_view kAskBrf = "(2X,'ENTER BETA OF -RF- DEVICE =_')";
constexpr std::string_view kAskResistors = "(/,2X,'ENTER R1,R2,R3 (OHMS) =_')";
constexpr std::string_view kUnitsHeading = "(/,2X,'------K OHMS------  --OHMS--  --VOLT--  ---MA---')";
constexpr std::string_view kNamesHeading = "(2X,'---R1---  ---R2---  ---R3---  -RF-VCE-  -RF-ICE-')";
constexpr std::string_view kResultRow = "(2(2X,F8.3),2X,F8.2,2(2X,F8.3),/)";
constexpr std::string_view kAskAgain = "('  again (Y/N)?_')";
constexpr std::string_view kAnswer = "(A1)";

}  // namespace

void run_dialogue() {
  console::open_unit(kInput, "CON", console::OpenMode::Console);
  console::open_unit(kOutput, "CON", console::OpenMode::Console);
  console::write_formatted(kOutput, kOpening);

  Circuit c;
  console::write_formatted(kOutput, kAskVCC);
  console::read_free(kInput, {c.VCC});
  console::write_formatted(kOutput, kAskVBE);
  console::read_free(kInput, {c.VBE});
  console::write_formatted(kOutput, kAskBb);
  console::read_free(kInput, {c.Bb});

  while (true) {
    console::write_formatted(kOutput, kAskBrf);
    console::read_free(kInput, {c.Brf});
    console::write_formatted(kOutput, kAskResistors);
    console::read_free(kInput, {c.R1, c.R2, c.R3});
    // A zero resistor is the way out: the run ends without a word.
    if (c.R1 == 0.0f || c.R2 == 0.0f || c.R3 == 0.0f) return;

    OperatingPoint op = operating_point(c);
    console::write_formatted(kOutput, kUnitsHeading);
    console::write_formatted(kOutput, kNamesHeading);
    console::write_formatted(kOutput, kResultRow,
                             {c.R1 / 1000.0f, c.R2 / 1000.0f, c.R3, op.Vce, op.Ic * 1000.0f});

    char answer[1] = {' '};
    console::write_formatted(kOutput, kAskAgain);
    console::read_formatted(kInput, kAnswer, {console::CharItem(answer)});
    if (answer[0] == 'N') return;
  }
}

}  // namespace qpoint
