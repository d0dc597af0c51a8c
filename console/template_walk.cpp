// Walks a template's flat element list; a group is the range of elements
// after it up to its `end`, passed over `repeat` times.
#include "console/template_walk.hpp"

namespace console {

namespace {

enum class Walk { Completed, Stopped };

Walk walk_range(const Template& t, std::size_t begin, std::size_t end, WalkHandler& handler) {
  for (std::size_t i = begin; i < end;) {
    const Element& element = t.elements[i];
    switch (element.kind) {
      case Element::Kind::Group:
        // Stopped is passed up through every enclosing group, so the remaining passes are skipped
        // as well.
        for (int pass = 0; pass < element.repeat; ++pass)
          if (walk_range(t, i + 1, element.end, handler) == Walk::Stopped) return Walk::Stopped;
        i = element.end;
        continue;
      case Element::Kind::Literal:
        handler.literal(element);
        break;
      case Element::Kind::Blanks:
        handler.blanks(element.width);
        break;
      case Element::Kind::Slash:
        handler.slash();
        break;
      case Element::Kind::Real:
      case Element::Kind::Integer:
      case Element::Kind::Chars:
        for (int copy = 0; copy < element.repeat; ++copy) {
          // Asked before each copy: 3F5.1 with two items left takes both and stops at the third
          // copy, so later literals are not reached.
          if (!handler.items_remain()) return Walk::Stopped;
          handler.data(element);
        }
        break;
    }
    ++i;
  }
  return Walk::Completed;
}

}  // namespace

bool walk_template(const Template& t, WalkHandler& handler) {
  std::size_t start = 0;
  while (walk_range(t, start, t.elements.size(), handler) == Walk::Completed && handler.items_remain()) {
    // Without this return, further passes would take no item and the loop would not end.
    if (!t.data_after_reversion) return false;
    handler.slash();
    // With five items, (F8.1,2(I2,'a'),'b') takes three in the first pass, then resumes at element
    // 1, the group, for the other two.
    start = t.reversion;
  }
  return true;
}

}  // namespace console
