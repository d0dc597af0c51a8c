// Building an output plan from a parsed template, and running it.
#include "console/output_plan.hpp"

#include <algorithm>
#include <cstring>

#include "console/fast_fields.hpp"
#include "console/field_layout.hpp"

namespace console {

namespace {

// Texts up to this long are copied in one move of this size, and number
// fields up to kShortField wide are blanked in one fill of that size; the
// record keeps that much room spare beyond what it holds.
constexpr std::size_t kShortText = 16;
constexpr std::size_t kShortField = 32;
constexpr std::size_t kSpare = 32;

// A template whose groups, written out pass by pass, take no more steps than
// this is walked as one flat list.
constexpr std::size_t kMostUnrolledSteps = 512;

/// One statement's walk over a plan: the items it takes and the record it
/// builds; a walk stops at a data descriptor once the items are used up.
/// The record is built in `buffer`, kept at its full size: every step
/// knows how many characters it writes, makes room for them once and
/// writes them without further checks.
/// Fills a number field of `width` with blanks; a short one in one fixed
/// fill that also covers some of the spare room after it.
inline void blank(char* at, std::size_t width) {
  if (width <= kShortField) std::memset(at, ' ', kShortField);
  else std::memset(at, ' ', width);
}

class PlanWalk {
 public:
  enum class Result { Completed, Stopped, Mismatch };

  PlanWalk(const std::vector<PlanStep>& steps, std::string_view text, std::span<const OutputItem> items,
           std::string& buffer, RecordSink& sink)
      : steps_(steps), text_(text), items_(items), buffer_(buffer), sink_(sink) {}

  bool items_remain() const { return next_ < items_.size(); }

  /// Walks steps [begin, end). The state lives in locals while it runs
  /// (the compiler keeps them in registers) and in the members between.
  Result walk(std::size_t begin, std::size_t end) {
    const PlanStep* steps = steps_.data();
    const char* text = text_.data();
    const OutputItem* items = items_.data();
    const std::size_t count = items_.size();
    std::size_t next = next_;
    std::size_t length = length_;
    char* base = buffer_.data();
    std::size_t capacity = buffer_.size();
    // Room for `n` more characters of the record, and a few more so that a
    // short text may be copied in one fixed-size move.
    auto room = [&](std::size_t n) __attribute__((always_inline)) {
      if (length + n + kSpare > capacity) [[unlikely]] {
        grow(length + n + kSpare);
        base = buffer_.data();
        capacity = buffer_.size();
      }
      return base + length;
    };
    auto leave = [&](Result result) {
      next_ = next;
      length_ = length;
      return result;
    };

    for (std::size_t i = begin; i < end;) {
      const PlanStep& step = steps[i];
      {
        // The plan's text has kShortText spare characters at its end, so a
        // short text is one fixed-size copy; the surplus lands in the spare
        // room of the record and is overwritten by what follows.
        char* at = room(step.length);
        if (step.length <= kShortText) std::memcpy(at, text + step.offset, kShortText);
        else std::memcpy(at, text + step.offset, step.length);
        length += step.length;
      }
      const auto width = static_cast<std::size_t>(step.width);
      switch (step.kind) {
        case PlanStep::Kind::Text:
          break;
        case PlanStep::Kind::Slash:
          sink_.record(std::string_view(base, length));
          length = 0;
          break;
        case PlanStep::Kind::Group:
          leave(Result::Completed);
          for (std::int32_t pass = 0; pass < step.repeat; ++pass)
            if (Result r = walk(i + 1, step.end); r != Result::Completed) return r;
          next = next_;
          length = length_;
          base = buffer_.data();
          capacity = buffer_.size();
          i = step.end;
          continue;
        case PlanStep::Kind::Real:
          for (std::int32_t copy = 0; copy < step.repeat; ++copy) {
            if (next == count) return leave(Result::Stopped);
            const OutputItem::Value& value = items[next++].value();
            char* at = room(width);
            if (const float* x = std::get_if<float>(&value)) {
              blank(at, width);
              if (!detail::fast_real_on_blanks(at, *x, step.width, step.decimals))
                detail::put_real(at, *x, step.width, step.decimals);
            } else if (const double* y = std::get_if<double>(&value)) {
              detail::put_real(at, *y, step.width, step.decimals);
            } else {
              return leave(Result::Mismatch);
            }
            length += width;
          }
          break;
        case PlanStep::Kind::Integer:
          for (std::int32_t copy = 0; copy < step.repeat; ++copy) {
            if (next == count) return leave(Result::Stopped);
            const std::int32_t* n = std::get_if<std::int32_t>(&items[next++].value());
            if (n == nullptr) return leave(Result::Mismatch);
            char* at = room(width);
            blank(at, width);
            detail::integer_on_blanks(at, *n, step.width);
            length += width;
          }
          break;
        case PlanStep::Kind::Chars:
          for (std::int32_t copy = 0; copy < step.repeat; ++copy) {
            if (next == count) return leave(Result::Stopped);
            const std::string_view* chars = std::get_if<std::string_view>(&items[next++].value());
            if (chars == nullptr) return leave(Result::Mismatch);
            // A: the whole item; Aw: blanks first when w exceeds it, else
            // its first w characters.
            const std::size_t size = chars->size();
            const std::size_t n = width == 0 ? size : width;
            char* at = room(n);
            if (width > size) {
              std::memset(at, ' ', width - size);
              std::memcpy(at + (width - size), chars->data(), size);
            } else {
              std::memcpy(at, chars->data(), n);
            }
            length += n;
          }
          break;
      }
      ++i;
    }
    return leave(Result::Completed);
  }

  void end_record() {
    sink_.record(std::string_view(buffer_.data(), length_));
    length_ = 0;
  }

 private:
  [[gnu::noinline]] void grow(std::size_t needed) { buffer_.resize(std::max(2 * buffer_.size(), needed + 256)); }

  const std::vector<PlanStep>& steps_;
  std::string_view text_;
  std::span<const OutputItem> items_;
  std::size_t next_ = 0;
  std::string& buffer_;
  std::size_t length_ = 0;
  RecordSink& sink_;
};

}  // namespace

OutputPlan::OutputPlan(const Template& t) : data_after_reversion_(t.data_after_reversion) {
  add_range(t, 0, t.reversion);
  reversion_ = steps_.size();
  text_may_grow_ = false;  // the walk may resume here
  add_range(t, t.reversion, t.elements.size());
  unroll_groups();
  fuse_texts();
  text_.append(kShortText, ' ');  // the spare room of short copies
}

void OutputPlan::fuse_range(const std::vector<PlanStep>& steps, std::size_t begin, std::size_t end,
                            std::size_t reversion) {
  for (std::size_t i = begin; i < end;) {
    if (i == reversion) reversion_ = steps_.size();
    PlanStep step = steps[i];
    // A text followed by an action of the same range (not the point where
    // the walk resumes) becomes that action's text.
    if (step.kind == PlanStep::Kind::Text && i + 1 < end && i + 1 != reversion) {
      PlanStep next = steps[i + 1];
      next.offset = step.offset;
      next.length = step.length;
      step = next;
      ++i;
    }
    if (step.kind == PlanStep::Kind::Group) {
      std::size_t index = steps_.size();
      steps_.push_back(step);
      fuse_range(steps, i + 1, steps[i].end, reversion);
      steps_[index].end = static_cast<std::uint32_t>(steps_.size());
      i = steps[i].end;
      continue;
    }
    steps_.push_back(step);
    ++i;
  }
}

void OutputPlan::fuse_texts() {
  std::vector<PlanStep> separate;
  separate.swap(steps_);
  const std::size_t reversion = reversion_;
  reversion_ = 0;
  fuse_range(separate, 0, separate.size(), reversion);
  if (reversion == separate.size()) reversion_ = steps_.size();
}

std::size_t OutputPlan::unrolled_size(std::size_t begin, std::size_t end) const {
  std::size_t total = 0;
  for (std::size_t i = begin; i < end && total <= kMostUnrolledSteps;) {
    if (steps_[i].kind == PlanStep::Kind::Group) {
      std::size_t body = unrolled_size(i + 1, steps_[i].end);
      total += std::min(body * static_cast<std::size_t>(steps_[i].repeat), kMostUnrolledSteps + 1);
      i = steps_[i].end;
    } else {
      ++total;
      ++i;
    }
  }
  return total;
}

void OutputPlan::unroll_range(const std::vector<PlanStep>& steps, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end;) {
    const PlanStep& step = steps[i];
    if (step.kind == PlanStep::Kind::Group) {
      for (std::int32_t pass = 0; pass < step.repeat; ++pass) unroll_range(steps, i + 1, step.end);
      i = step.end;
      continue;
    }
    if (step.kind == PlanStep::Kind::Text) {
      // Copied out of the text first: add_text may move it as it grows.
      add_text(std::string(text(step)));
    } else {
      steps_.push_back(step);
      text_may_grow_ = false;
    }
    ++i;
  }
}

void OutputPlan::unroll_groups() {
  // Groups written out pass by pass make one flat list: the walk then
  // needs no nesting, and texts of neighbouring passes merge.
  if (unrolled_size(0, steps_.size()) > kMostUnrolledSteps) return;
  std::vector<PlanStep> grouped;
  grouped.swap(steps_);
  const std::size_t reversion = reversion_;
  text_may_grow_ = false;
  unroll_range(grouped, 0, reversion);
  reversion_ = steps_.size();
  text_may_grow_ = false;
  unroll_range(grouped, reversion, grouped.size());
}

void OutputPlan::add_text(std::string_view text) {
  if (text.empty()) return;
  if (text_may_grow_ && !steps_.empty() && steps_.back().kind == PlanStep::Kind::Text) {
    steps_.back().length += static_cast<std::uint32_t>(text.size());
  } else {
    PlanStep step;
    step.kind = PlanStep::Kind::Text;
    step.offset = static_cast<std::uint32_t>(text_.size());
    step.length = static_cast<std::uint32_t>(text.size());
    steps_.push_back(step);
  }
  text_ += text;
  text_may_grow_ = true;
}

void OutputPlan::add_range(const Template& t, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end;) {
    const Element& element = t.elements[i];
    PlanStep step;
    step.repeat = element.repeat;
    step.width = element.width;
    step.decimals = element.decimals;
    switch (element.kind) {
      case Element::Kind::Literal:
        add_text(element.text);
        ++i;
        continue;
      case Element::Kind::Blanks:
        add_text(std::string(static_cast<std::size_t>(element.width), ' '));
        ++i;
        continue;
      case Element::Kind::Slash:
        step.kind = PlanStep::Kind::Slash;
        break;
      case Element::Kind::Real:
        step.kind = PlanStep::Kind::Real;
        break;
      case Element::Kind::Integer:
        step.kind = PlanStep::Kind::Integer;
        break;
      case Element::Kind::Chars:
        step.kind = PlanStep::Kind::Chars;
        break;
      case Element::Kind::Group: {
        step.kind = PlanStep::Kind::Group;
        std::size_t index = steps_.size();
        steps_.push_back(step);
        text_may_grow_ = false;
        add_range(t, i + 1, element.end);
        if (steps_.size() == index + 1) {
          steps_.pop_back();  // passes over nothing do nothing
        } else {
          steps_[index].end = static_cast<std::uint32_t>(steps_.size());
        }
        // Text after the group is not part of its last pass.
        text_may_grow_ = false;
        i = element.end;
        continue;
      }
    }
    steps_.push_back(step);
    text_may_grow_ = false;
    ++i;
  }
}

OutputPlan::Outcome OutputPlan::run(std::span<const OutputItem> items, std::string& buffer, RecordSink& sink) const {
  PlanWalk walk(steps_, text_, items, buffer, sink);
  std::size_t start = 0;
  while (true) {
    PlanWalk::Result result = walk.walk(start, steps_.size());
    if (result == PlanWalk::Result::Mismatch) return Outcome::Mismatch;
    if (result == PlanWalk::Result::Stopped || !walk.items_remain()) break;
    if (!data_after_reversion_) return Outcome::Endless;
    walk.end_record();
    start = reversion_;
  }
  walk.end_record();
  return Outcome::Written;
}

}  // namespace console
