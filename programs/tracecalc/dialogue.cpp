// The tracecalc dialogue. One structure question leads into an entry loop
// that asks for a geometry, computes it and prints one result block, over
// and over; an entry that cannot be read returns to the structure question.
// The geometry values outlive every loop and every structure, so an entry
// ended early computes with what the last one left.
#include "programs/tracecalc/dialogue.hpp"

#include <string_view>

#include "console/console.hpp"
#include "programs/tracecalc/coplanar.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/stripline.hpp"

namespace tracecalc {
namespace {

constexpr int kInput = 5;
constexpr int kOutput = 6;

constexpr std::string_view kAskStructure = "(' Coplanar, Stripline, Microstrip or END?_')";
constexpr std::string_view kAskLine = "(' Single or Coupled?_')";
constexpr std::string_view kAnswer = "(A)";
constexpr std::string_view kAskCoplanar = "(/' Wa,Wb,S,er=_')";
constexpr std::string_view kAskSingle = "(/,' W,H,er=_')";
constexpr std::string_view kAskCoupled = "(/,' WA,WB,H,S,er=_')";
constexpr std::string_view kResultEff =
    "(' Zo=',F7.2,' Ohms',10X,'Yo=',F7.2,' mmhos',10X,'eff=',F7.3)";
constexpr std::string_view kResultSingle = "(' Zo=',F7.2,' Ohms',10X,'Yo=',F7.2,' mmhos')";
constexpr std::string_view kResultEvenOdd =
    "(' Zoo=',F7.2,' Ohms',10X,'Zoe=',F7.2,' Ohms',/,' Yoo=',F7.2,' mmhos',9X,'Yoe=',F7.2,' mmhos')";
constexpr std::string_view kResultEvenOddEff =
    "(' Zoo=',F7.2,' Ohms',10X,'Zoe=',F7.2,' Ohms',/,' Yoo=',F7.2,' mmhos',9X,'Yoe=',F7.2,' mmhos',"
    "/,' efo=',F7.3,15X,'efe=',F7.3)";
constexpr std::string_view kLineAZ = "(' Line a: Zoo=',F7.2,' Ohms',10X,'Zoe=',F7.2,' Ohms')";
constexpr std::string_view kLineBZ = "(' Line b: Zoo=',F7.2,' Ohms',10X,'Zoe=',F7.2,' Ohms')";
constexpr std::string_view kLineAY = "(/,' Line a: Yoo=',F7.2,' mmho',10X,'Yoe=',F7.2,' mmho')";
constexpr std::string_view kLineBY = "(' Line b: Yoo=',F7.2,' mmho',10X,'Yoe=',F7.2,' mmho')";
constexpr std::string_view kModeAZ = "(' Line a: Zpa=',F7.2,' Ohms',10X,'Zca=',F7.2,' Ohms')";
constexpr std::string_view kModeBZ = "(' Line b: Zpb=',F7.2,' Ohms',10X,'Zcb=',F7.2,' Ohms')";
constexpr std::string_view kModeAY = "(/,' Line a: Ypa=',F7.2,' mmho',10X,'Yca=',F7.2,' mmho')";
constexpr std::string_view kModeBY = "(' Line b: Ypb=',F7.2,' mmho',10X,'Ycb=',F7.2,' mmho')";
constexpr std::string_view kModeRatios =
    "(/,10X,'ep=',F7.3,16X,'ec=',F7.3,5X,10X,'Rp=',F7.3,16X,'Rc=',F7.3)";

/// The values every entry reads into; all start at 0 and are never reset.
struct Stored {
  Real Wa;
  Real Wb;
  Real S;
  Real er;
  Real W;
  Real H;
  Real Hg;  ///< strip to ground plane, as the line models receive it
};

enum class Structure { None, Coplanar, Stripline, Microstrip };

/// Reads one geometry entry; false when it could not be read, which sends
/// the user back to the structure question (the items read so far stay).
bool read_entry(std::initializer_list<console::InputItem> items) {
  return console::read_free(kInput, items, console::recovery) == 0;
}

void coplanar_loop(Stored& v) {
  while (true) {
    console::write_formatted(kOutput, kAskCoplanar);
    if (!read_entry({v.Wa, v.Wb, v.S, v.er})) return;
    CoplanarLine line = coplanar_line(v.Wa, v.Wb, v.S, v.er);
    Real Zo = 1.0f / line.Y;
    Real Yo = line.Y * 1000.0f;
    console::write_formatted(kOutput, kResultEff, {Zo, Yo, line.eff});
  }
}

void stripline_single_loop(Stored& v) {
  while (true) {
    console::write_formatted(kOutput, kAskSingle);
    if (!read_entry({v.W, v.H, v.er})) return;
    v.Hg = v.H / 2.0f;
    Real Y = stripline_single(v.W, v.Hg, v.er);
    Real Zo = 1.0f / Y;
    Real Yo = Y * 1000.0f;
    console::write_formatted(kOutput, kResultSingle, {Zo, Yo});
  }
}

void stripline_coupled_loop(Stored& v) {
  while (true) {
    console::write_formatted(kOutput, kAskCoupled);
    if (!read_entry({v.Wa, v.Wb, v.H, v.S, v.er})) return;
    v.Hg = v.H / 2.0f;
    StriplineCoupled pair = stripline_coupled(v.Wa, v.Wb, v.Hg, v.S, v.er);
    // Exact comparison of the stored widths: a last-bit difference already
    // makes an unequal pair.
    if (v.Wa == v.Wb) {
      Real Zoo = 1.0f / pair.Yoo_a;
      Real Zoe = 1.0f / pair.Yoe_a;
      Real Yoo = pair.Yoo_a * 1000.0f;
      Real Yoe = pair.Yoe_a * 1000.0f;
      console::write_formatted(kOutput, kResultEvenOdd, {Zoo, Zoe, Yoo, Yoe});
    } else {
      Real Zoo_a = 1.0f / pair.Yoo_a;
      Real Zoe_a = 1.0f / pair.Yoe_a;
      Real Yoo_a = pair.Yoo_a * 1000.0f;
      Real Yoe_a = pair.Yoe_a * 1000.0f;
      Real Zoo_b = 1.0f / pair.Yoo_b;
      Real Zoe_b = 1.0f / pair.Yoe_b;
      Real Yoo_b = pair.Yoo_b * 1000.0f;
      Real Yoe_b = pair.Yoe_b * 1000.0f;
      console::write_formatted(kOutput, kLineAZ, {Zoo_a, Zoe_a});
      console::write_formatted(kOutput, kLineBZ, {Zoo_b, Zoe_b});
      console::write_formatted(kOutput, kLineAY, {Yoo_a, Yoe_a});
      console::write_formatted(kOutput, kLineBY, {Yoo_b, Yoe_b});
    }
  }
}

void microstrip_single_loop(Stored& v) {
  while (true) {
    console::write_formatted(kOutput, kAskSingle);
    // The height of a microstrip goes straight into Hg.
    if (!read_entry({v.W, v.Hg, v.er})) return;
    MicrostripLine line = microstrip_single(v.W, v.Hg, v.er);
    Real Zo = 1.0f / line.Y;
    Real Yo = line.Y * 1000.0f;
    console::write_formatted(kOutput, kResultEff, {Zo, Yo, line.eff});
  }
}

void microstrip_coupled_loop(Stored& v) {
  while (true) {
    console::write_formatted(kOutput, kAskCoupled);
    if (!read_entry({v.Wa, v.Wb, v.Hg, v.S, v.er})) return;
    CoupledModes m = microstrip_coupled_modes(v.Wa, v.Wb, v.Hg, v.S, v.er);
    if (v.Wa == v.Wb) {
      // Equal lines: the pi mode is the odd mode and the c mode the even one.
      Real Zoo = m.Zpa;
      Real Zoe = m.Zca;
      Real Yoo = (1.0f / Zoo) * 1000.0f;
      Real Yoe = (1.0f / Zoe) * 1000.0f;
      console::write_formatted(kOutput, kResultEvenOddEff, {Zoo, Zoe, Yoo, Yoe, m.ep, m.ec});
    } else {
      Real Ypa = (1.0f / m.Zpa) * 1000.0f;
      Real Ypb = (1.0f / m.Zpb) * 1000.0f;
      Real Yca = (1.0f / m.Zca) * 1000.0f;
      Real Ycb = (1.0f / m.Zcb) * 1000.0f;
      console::write_formatted(kOutput, kModeAZ, {m.Zpa, m.Zca});
      console::write_formatted(kOutput, kModeBZ, {m.Zpb, m.Zcb});
      console::write_formatted(kOutput, kModeAY, {Ypa, Yca});
      console::write_formatted(kOutput, kModeBY, {Ypb, Ycb});
      console::write_formatted(kOutput, kModeRatios, {m.ep, m.ec, m.Rp, m.Rc});
    }
  }
}

Structure structure_of(char answer) {
  switch (answer) {
    case 'C': case 'c': return Structure::Coplanar;
    case 'S': case 's': return Structure::Stripline;
    case 'M': case 'm': return Structure::Microstrip;
    default: return Structure::None;
  }
}

}  // namespace

void run_dialogue() {
  console::open_unit(kInput, "CON", console::OpenMode::Console);
  console::open_unit(kOutput, "CON", console::OpenMode::Console);

  Stored v;
  char structure_answer[1] = {' '};
  char line_answer[1] = {' '};

  // The structure question is where every failed geometry read comes back.
  while (true) {
    console::write_formatted(kOutput, kAskStructure);
    console::read_formatted(kInput, kAnswer, {console::CharItem(structure_answer)});
    if (structure_answer[0] == 'E' || structure_answer[0] == 'e') console::stop_run();
    Structure choice = structure_of(structure_answer[0]);
    if (choice == Structure::None) continue;

    bool single = false;
    if (choice != Structure::Coplanar) {
      console::write_formatted(kOutput, kAskLine);
      console::read_formatted(kInput, kAnswer, {console::CharItem(line_answer)});
      // Anything but S or s, a blank line included, means a coupled pair.
      single = line_answer[0] == 'S' || line_answer[0] == 's';
    }

    switch (choice) {
      case Structure::Coplanar: coplanar_loop(v); break;
      case Structure::Stripline: single ? stripline_single_loop(v) : stripline_coupled_loop(v); break;
      case Structure::Microstrip: single ? microstrip_single_loop(v) : microstrip_coupled_loop(v); break;
      case Structure::None: break;
    }
  }
}

}  // namespace tracecalc
