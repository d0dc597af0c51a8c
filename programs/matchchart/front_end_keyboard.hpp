// The chart's keyboard on the program's front end: questions through
// input_line, keys and pauses as the front end gives them, and screen dumps as
// PNG files in one folder. A dump that cannot be written is reported on row
// 25, which no text and no part of the chart images uses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/smith_chart.hpp"

namespace matchchart {

class FrontEndKeyboard : public ChartKeyboard {
 public:
  /// Dumps go to `dump_folder`; the program uses the current folder.
  explicit FrontEndKeyboard(display::FrontEnd& front_end, std::filesystem::path dump_folder = ".")
      : front_end_(front_end), dump_folder_(std::move(dump_folder)) {}

  float input_number(std::string_view prompt) override;
  std::string input_text(std::string_view prompt) override;
  std::optional<int> poll_key() override;
  void pause(int seconds) override;
  /// Writes the next free MATCHCHART-NNN.png; on failure writes
  /// "SCREEN DUMP NOT WRITTEN: " and the reason on row 25 and goes on.
  void screen_dump() override;

 private:
  display::FrontEnd& front_end_;
  std::filesystem::path dump_folder_;
  bool failure_shown_ = false;  ///< row 25 holds the report of a failed dump
};

}  // namespace matchchart
