// The report of a failed dump is drawn cell by cell, so the cursor stays where
// the plot left it; it is taken off again before the next dump, so that a dump
// never shows the report of the one before.
#include "programs/matchchart/front_end_keyboard.hpp"

#include "programs/matchchart/display/png_dump.hpp"

namespace matchchart {
namespace {

constexpr int kReportRow = display::Screen::kRows;
constexpr int kReportColumns = 79;

void write_report_row(display::Screen& screen, std::string_view text) {
  for (int column = 1; column <= kReportColumns; ++column) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    screen.draw_char(kReportRow, column, at < text.size() ? text[at] : ' ');
  }
}

}  // namespace

float FrontEndKeyboard::input_number(std::string_view prompt) {
  return front_end_.input_line(prompt, true).number();
}

std::string FrontEndKeyboard::input_text(std::string_view prompt) {
  return front_end_.input_line(prompt, true).text_item();
}

std::optional<int> FrontEndKeyboard::poll_key() { return front_end_.poll_key(); }

void FrontEndKeyboard::pause(int seconds) { front_end_.pause(seconds); }

void FrontEndKeyboard::screen_dump() {
  display::Screen& screen = front_end_.screen();
  if (failure_shown_) {
    write_report_row(screen, "");
    failure_shown_ = false;
  }
  const display::DumpResult result = display::dump_screen(screen.pixels(), dump_folder_);
  if (result.ok()) return;
  write_report_row(screen, "SCREEN DUMP NOT WRITTEN: " + result.error);
  failure_shown_ = true;
}

}  // namespace matchchart
