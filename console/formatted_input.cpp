// The input side of the template walk: a column on the current line, moved
// by A, Aw and nX, and a new line at each slash.
#include "console/formatted_input.hpp"

#include <algorithm>
#include <string>

#include "console/template_walk.hpp"

namespace console {

namespace {

class CharReader final : public WalkHandler {
 public:
  CharReader(LineSource& source, std::span<const CharItem> items) : source_(source), items_(items) {}

  bool start() {
    if (source_.next_line(line_)) return true;
    fault_ = InputFault{IoKind::Operation, error_code::kEndOfInput};
    return false;
  }

  std::optional<InputFault> fault() const { return fault_; }

  bool items_remain() const override { return !fault_ && next_ < items_.size(); }

  void data(const Element& descriptor) override {
    if (descriptor.kind != Element::Kind::Chars) return fail(error_code::kDescriptorMismatch);
    CharItem item = items_[next_++];
    std::size_t length = item.size();
    std::size_t w = descriptor.width > 0 ? static_cast<std::size_t>(descriptor.width) : length;
    if (w > length) {
      // The first w - length characters are skipped.
      column_ += w - length;
      take(item, length);
    } else {
      take(item, w);
      std::fill(item.begin() + static_cast<std::ptrdiff_t>(w), item.end(), ' ');
    }
  }

  // A literal has no meaning when reading.
  void literal(const Element&) override { fail(error_code::kDescriptorMismatch); }

  void blanks(int count) override { column_ += static_cast<std::size_t>(count); }

  void slash() override {
    if (fault_) return;
    column_ = 0;
    if (!source_.next_line(line_)) fault_ = InputFault{IoKind::Operation, error_code::kEndOfInput};
  }

 private:
  void fail(int code) {
    if (!fault_) fault_ = InputFault{IoKind::DataFormat, code};
  }

  /// Copies `count` characters from the current column into `item`.
  void take(CharItem item, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k, ++column_) item[k] = column_ < line_.size() ? line_[column_] : ' ';
  }

  LineSource& source_;
  std::span<const CharItem> items_;
  std::size_t next_ = 0;
  std::string line_;
  std::size_t column_ = 0;
  std::optional<InputFault> fault_;
};

}  // namespace

std::optional<InputFault> read_formatted_values(LineSource& source, const Template& t,
                                                std::span<const CharItem> items) {
  CharReader reader(source, items);
  if (!reader.start()) return reader.fault();
  if (!walk_template(t, reader)) return InputFault{IoKind::DataFormat, error_code::kBrokenTemplate};
  return reader.fault();
}

}  // namespace console
