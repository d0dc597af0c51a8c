// Lines end with a line feed alone: the record is a text file of this system,
// not a copy of the screen. Numbers are written as the screen writes them.
// Each step's lines and their check line go to the file in one append; the
// blank line that ends a design follows its last check line.
#include "programs/matchchart/design_record.hpp"

#include "programs/matchchart/display/append_file.hpp"
#include "programs/matchchart/display/number_format.hpp"
#include "programs/matchchart/impedance_table.hpp"
#include "programs/matchchart/record_check.hpp"

namespace matchchart {
// Cuts the blanks at both ends, so " 100 " becomes "100". It relies on the formatted text holding
// at least one character that is not a blank.
std::string DesignRecord::number_text(float value) {
  std::string text = display::format_number(value);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::tm DesignRecord::local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string DesignRecord::table(const WorkingTable& points, float N) const {
  std::string lines = std::string(kImpedanceHeading) + "\n";
  for (const ImpedanceRow& row : impedance_rows(points, N, TableImpedance::Accepted))
    lines += row.text() + "\n";
  return lines;
}

void DesignRecord::start(float Z0, const WorkingTable& points, float N) {
  kept_ = 0;
  design_ = new_design_name();
  entries_ = 0;
  const std::tm now = clock_();
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &now);
  std::string source;
  if (!source_file_.empty()) {
    // Only the design the file's points were typed into, and only if they
    // were accepted as typed.
    bool same = source_points_.size() <= kMostLoadPoints && N == static_cast<float>(source_points_.size());
    for (std::size_t i = 0; same && i < source_points_.size(); ++i) {
      const FrequencyPoint& p = points[i + 1];
      same = p.frequency == source_points_[i].F && p.R == source_points_[i].Z.R && p.X == source_points_[i].Z.X;
    }
    if (same) {
      source = "LOAD FROM FILE " + source_file_ + ", TYPED AS:";
      for (std::size_t i = 0; i < source_points_.size(); ++i) {
        const LoadPoint& p = source_points_[i];
        source += std::string(i == 0 ? " " : "; ") + typed_number(p.F) + " " + typed_number(p.Z.R) + "," +
                  typed_number(p.Z.X);
      }
      source += "\n";
    }
    source_file_.clear();
    source_points_.clear();
  }
  append("MATCHCHART DESIGN, " + std::string(when) + ", Z0 = " + number_text(Z0) + " OHMS\n" + source +
         "LOAD\n" + table(points, N));
}

void DesignRecord::keep(std::string_view section, const WorkingTable& points, float N) {
  // Counted before the line is written, so the first kept section is number 1. Discards leave the
  // count alone, so keep, discard, keep is numbered 1 and 2.
  ++kept_;
  append("SECTION " + std::to_string(kept_) + " KEPT: " + std::string(section) + "\n" +
         table(points, N));
}

void DesignRecord::discard(std::string_view section) {
  append("SECTION DISCARDED: " + std::string(section) + "\n");
}

void DesignRecord::finish() {
  append("END OF DESIGN, " + std::to_string(kept_) + (kept_ == 1 ? " SECTION" : " SECTIONS") + " KEPT\n", "\n");
}

void DesignRecord::append(const std::string& lines, std::string_view after) {
  text_ += lines;
  text_ += after;
  ++entries_;
  if (!file_ || file_failed_) return;
  const std::string failure =
      display::append_to_file(file_->string(), lines + check_line(lines, design_, entries_) + std::string(after));
  if (failure.empty()) return;
  file_failed_ = true;
  if (tell_) tell_("design record not written: " + file_->string() + ": " + failure);
}

}  // namespace matchchart
