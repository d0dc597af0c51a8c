// Typed lines for the input tests: a LineSource over a fixed list of lines
// that counts how many of them a statement has read.
#pragma once

#include <string>
#include <vector>

#include "console/line_source.hpp"

namespace console {

class TypedLines final : public LineSource {
 public:
  explicit TypedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool next_line(std::string& line) override {
    if (read_ == lines_.size()) return false;
    line = lines_[read_++];
    return true;
  }
  std::size_t read() const { return read_; }

 private:
  std::vector<std::string> lines_;
  std::size_t read_ = 0;
};

}  // namespace console
