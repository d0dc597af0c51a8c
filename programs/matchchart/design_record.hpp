// The design record: what the user built, kept as plain text as the design
// goes, so that neither the end of the program nor a crash loses it. Each
// design (each run) starts with a header line holding the date, the time and
// Z0, then the load table; every kept section follows with its kind and the
// values typed, in order, and the impedance table it gives; a discarded
// section is noted as such; the end of the run closes the design.
//
// The record is appended to its file (MATCHCHART.LOG in the current folder)
// and the file is closed after every step, so each kept section is on disk at
// once. A file that cannot be written is told once, and the design goes on
// with the record in memory only.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "programs/matchchart/working_table.hpp"

namespace matchchart {

class DesignRecord {
 public:
  static constexpr const char* kFileName = "MATCHCHART.LOG";
  /// The local date and time for a header.
  using Clock = std::function<std::tm()>;
  /// Tells the user one line (why the file could not be written).
  using Teller = std::function<void(std::string_view)>;

  /// The local time now.
  static std::tm local_time_now();
  /// A value as the record writes it: the screen's number form without its
  /// sign blank and its trailing blank ("100", "-2.5", ".5").
  static std::string number_text(float value);

  /// A record kept in memory only.
  DesignRecord() = default;
  /// A record also appended to `file`.
  DesignRecord(std::filesystem::path file, Clock clock, Teller tell)
      : file_(std::move(file)), clock_(std::move(clock)), tell_(std::move(tell)) {}

  /// A new design: the header and the load table (the accepted impedances).
  void start(float Z0, const WorkingTable& points, float N);
  /// A kept section and the impedance table it gives (the accepted
  /// impedances, once the section is kept).
  void keep(std::string_view section, const WorkingTable& points, float N);
  /// A section tried and discarded.
  void discard(std::string_view section);
  /// The end of the design.
  void finish();

  /// Everything recorded since the program started.
  const std::string& text() const { return text_; }

 private:
  void append(const std::string& lines);
  std::string table(const WorkingTable& points, float N) const;

  std::optional<std::filesystem::path> file_;
  Clock clock_ = local_time_now;
  Teller tell_;
  bool file_failed_ = false;
  int kept_ = 0;  ///< sections kept in this design
  std::string text_;
};

}  // namespace matchchart
