// The walk of one statement through its template. Each data descriptor
// takes the next item; once the items are used up, the walk goes on through
// literals, blanks, slashes and group ends and stops at the next data
// descriptor or at the final ")". Items left at the final ")" start a new
// record and the walk resumes at the template's reversion point.
#pragma once

#include "console/template_parser.hpp"

namespace console {

/// What a statement does with the elements the walk meets.
class WalkHandler {
 public:
  virtual ~WalkHandler() = default;
  virtual bool items_remain() const = 0;
  /// A data descriptor, met while items remain: takes the next item.
  virtual void data(const Element& descriptor) = 0;
  virtual void literal(const Element& literal) = 0;
  virtual void blanks(int count) = 0;
  /// A slash, and also the record break before the walk resumes at the
  /// reversion point.
  virtual void slash() = 0;
};

/// Walks `t` to its end. Returns false, having stopped, when items remain
/// at the final ")" but no data descriptor after the reversion point could
/// take them (the walk would otherwise never end).
[[nodiscard]] bool walk_template(const Template& t, WalkHandler& handler);

}  // namespace console
