// The design record: what the user built, kept as plain text as the design
// goes, so that neither the end of the program nor a crash loses it. Each
// design (each run) starts with a header line holding the date, the time and
// Z0, then the load table; every kept section follows with its kind and the
// values typed, in order, and the impedance table it gives; a discarded
// section is noted as such; the end of the run closes the design.
//
// A load typed in from a Touchstone file (--load) is named in the record,
// with its points as typed, on a line after the header:
//   LOAD FROM FILE antenna.s1p, TYPED AS: 430 25.438097,15.12; 435 26.5,14
// so that the design can be read back exactly (--design).
//
// The record is appended to its file (MATCHCHART.LOG in the current folder)
// and the file is closed after every step, so each kept section is on disk at
// once. Each step is one entry, closed by its check line (record_check.hpp)
// and appended in one write under a lock, so that runs at the same time in
// one folder append whole entries, each telling its design. A file that
// cannot be written is told once, and the design goes on with the record in
// memory only (without the check lines, which belong to the file).
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/matchchart/load_point.hpp"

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

  /// The Touchstone file the next design's load is typed in from, and its
  /// points; named in that design's record when the load accepted is still
  /// those points (the user may type others instead).
  void load_from_file(std::string file, std::vector<LoadPoint> points) {
    source_file_ = std::move(file);
    source_points_ = std::move(points);
  }

  /// A new design: the header and the load table (the accepted impedances).
  void start(float Z0, const WorkingTable& points, float N);
  /// A kept section and the impedance table it gives (the accepted
  /// impedances, once the section is kept).
  void keep(std::string_view section, const WorkingTable& points, float N);
  /// A section tried and discarded.
  void discard(std::string_view section);
  /// The end of the design.
  void finish();

  /// Everything recorded since the program started, without check lines.
  const std::string& text() const { return text_; }

 private:
  /// One entry: `lines`, its check line in the file, then `after`.
  void append(const std::string& lines, std::string_view after = {});
  std::string table(const WorkingTable& points, float N) const;

  std::optional<std::filesystem::path> file_;
  Clock clock_ = local_time_now;
  Teller tell_;
  bool file_failed_ = false;
  int kept_ = 0;  ///< sections kept in this design
  std::string design_;  ///< the design's name in its check lines
  int entries_ = 0;     ///< entries of this design so far
  std::string text_;
  std::string source_file_;  ///< "" when the next load is typed by hand
  std::vector<LoadPoint> source_points_;
};

}  // namespace matchchart
