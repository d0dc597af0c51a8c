// Building an output plan from a parsed template, and running it.
#include "console/output_plan.hpp"

#include <algorithm>
#include <cstring>

#include "console/fast_fields.hpp"
#include "console/field_layout.hpp"

namespace console {

namespace {

// Texts up to kInlineText long are copied in one move of that size, and
// fields up to kShortField wide are blanked in one fill of that size;
// the record keeps that much room spare beyond what it holds.
constexpr std::size_t kShortField = 32;
constexpr std::size_t kSpare = 32;

// A template whose groups, written out pass by pass, take no more steps than
// this is walked as one flat list.
constexpr std::size_t kMostUnrolledSteps = 512;

/// Fills a field of `width` with blanks; a short one in one fixed
/// fill that also covers some of the spare room after it.
inline void blank(char* at, std::size_t width) {
  if (width <= kShortField) std::memset(at, ' ', kShortField);
  else std::memset(at, ' ', width);
}

/// The layout of one field descriptor (Fw.d, Iw, A or Aw): `item` in the
/// field at `at`, whose `width` characters are blank already; an A field
/// (no width) takes the whole item. False when the descriptor cannot take
/// the item. Every field of every statement is laid out here, whether it
/// sits in a record's image or is walked on its own, so a layout rule
/// lives in one place.
template <PlanStep::Kind kKind>
[[gnu::always_inline]] inline bool lay_out(char* at, std::int32_t width, std::int32_t decimals,
                                           const OutputItem& item) {
  static_assert(kKind == PlanStep::Kind::Real || kKind == PlanStep::Kind::Integer || kKind == PlanStep::Kind::Chars);
  if constexpr (kKind == PlanStep::Kind::Integer) {
    if (item.kind() != OutputItem::Kind::Integer) return false;
    detail::integer_on_blanks(at, item.integer(), width);
    return true;
  } else if constexpr (kKind == PlanStep::Kind::Real) {
    if (item.kind() == OutputItem::Kind::Single) {
      if (!detail::fast_real_on_blanks(at, item.single(), width, decimals))
        detail::put_real(at, item.single(), width, decimals);
      return true;
    }
    if (item.kind() != OutputItem::Kind::Double) return false;
    detail::put_real(at, item.real64(), width, decimals);
    return true;
  } else {
    if (item.kind() != OutputItem::Kind::Chars) return false;
    // A: the whole item. Aw: right-aligned on the blanks when w exceeds
    // the item, else its first w characters.
    const std::string_view chars = item.chars();
    const auto w = static_cast<std::size_t>(width);
    if (w == 0) std::memcpy(at, chars.data(), chars.size());
    else if (w > chars.size()) std::memcpy(at + (w - chars.size()), chars.data(), chars.size());
    else std::memcpy(at, chars.data(), w);
    return true;
  }
}

/// The layout of a run's field, chosen by its descriptor.
[[gnu::always_inline]] inline bool lay_out(char* at, const RunField& field, const OutputItem& item) {
  switch (field.kind) {
    case PlanStep::Kind::Integer:
      return lay_out<PlanStep::Kind::Integer>(at, field.width, field.decimals, item);
    case PlanStep::Kind::Real:
      return lay_out<PlanStep::Kind::Real>(at, field.width, field.decimals, item);
    case PlanStep::Kind::Chars:
      return lay_out<PlanStep::Kind::Chars>(at, field.width, field.decimals, item);
    case PlanStep::Kind::Text:
    case PlanStep::Kind::Slash:
    case PlanStep::Kind::Group:
      break;
  }
  return false;
}

/// One statement's walk over a plan: the items it takes and the record it
/// builds; a walk stops at a data descriptor once the items are used up.
/// The record is built in `buffer`, kept at its full size. A walk of a flat
/// plan (`kFlat`) has room for a whole pass made before it starts and makes
/// more only for A items, and lays out a record that starts where a run does
/// from the run's image; otherwise every step makes room for what it writes.
template <bool kFlat>
class PlanWalk {
 public:
  enum class Result { Completed, Stopped, Mismatch };

  PlanWalk(const std::vector<PlanStep>& steps, const RunField* fields, std::string_view text,
           std::size_t pass_bytes, std::span<const OutputItem> items, std::string& buffer, RecordSink& sink)
      : steps_(steps),
        fields_(fields),
        text_(text),
        pass_bytes_(pass_bytes),
        items_(items),
        buffer_(buffer),
        sink_(sink) {}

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
    if constexpr (kFlat) reserve(length + pass_bytes_);
    char* base = buffer_.data();
    std::size_t capacity = buffer_.size();
    // Room for `n` more characters of the record, and the spare room.
    auto room = [&](std::size_t n) __attribute__((always_inline)) {
      if (length + n + kSpare > capacity) [[unlikely]] {
        reserve(length + n);
        base = buffer_.data();
        capacity = buffer_.size();
      }
      return base + length;
    };
    // A data step's fields, `repeat` of them (one in a flat plan), each
    // into blanks where it has a width; Completed when all are laid out.
    auto data_step = [&]<PlanStep::Kind kKind>(const PlanStep& step) __attribute__((always_inline)) {
      const auto width = static_cast<std::size_t>(step.width);
      const std::int32_t repeat = kFlat ? 1 : step.repeat;
      for (std::int32_t copy = 0; copy < repeat; ++copy) {
        if (next == count) return Result::Stopped;
        const OutputItem& item = items[next++];
        if constexpr (kKind == PlanStep::Kind::Chars) {
          if (width == 0) {
            // An A item is as long as it is; a flat pass keeps its room
            // for the rest of the pass after it.
            if (item.kind() != OutputItem::Kind::Chars) return Result::Mismatch;
            const std::size_t size = item.chars().size();
            char* at = nullptr;
            if constexpr (kFlat) {
              if (length + size + pass_bytes_ + kSpare > capacity) {
                reserve(length + size + pass_bytes_);
                base = buffer_.data();
                capacity = buffer_.size();
              }
              at = base + length;
            } else {
              at = room(size);
            }
            lay_out<kKind>(at, 0, 0, item);
            length += size;
            continue;
          }
        }
        // A field of fixed width is part of a flat pass's room.
        char* at = kFlat ? base + length : room(width);
        blank(at, width);
        if (!lay_out<kKind>(at, step.width, step.decimals, item)) return Result::Mismatch;
        length += width;
      }
      return Result::Completed;
    };
    auto leave = [&](Result result) {
      next_ = next;
      length_ = length;
      return result;
    };

    for (std::size_t i = begin; i < end;) {
      const PlanStep& step = steps[i];
      if constexpr (kFlat) {
        if (step.run_end != 0 && length == 0) {
          // The record's image first, then each field into its blanks.
          std::memcpy(base, text + step.image_offset, step.image_length);
          const RunField* field = fields_ + step.fields_begin;
          const RunField* const last = fields_ + step.fields_end;
          if (count - next >= static_cast<std::size_t>(last - field)) {
            for (; field != last; ++field) {
              if (!lay_out(base + field->column, *field, items[next++])) [[unlikely]] {
                length = field->column;
                return leave(Result::Mismatch);
              }
            }
          } else {
            for (; field != last; ++field) {
              length = field->column;
              if (next == count) return leave(Result::Stopped);
              if (!lay_out(base + field->column, *field, items[next++])) return leave(Result::Mismatch);
            }
          }
          length = step.image_length;
          i = step.run_end;
          continue;
        }
      }
      {
        // A short text comes blank padded from the step; the surplus lands
        // in the spare room of the record and is overwritten by what follows.
        char* at = kFlat ? base + length : room(step.length);
        if (step.length <= kInlineText) std::memcpy(at, step.inline_text, kInlineText);
        else std::memcpy(at, text + step.offset, step.length);
        length += step.length;
      }
      switch (step.kind) {
        case PlanStep::Kind::Text:
          break;
        case PlanStep::Kind::Slash:
          sink_.record(std::string_view(base, length));
          length = 0;
          break;
        case PlanStep::Kind::Group:
          if constexpr (!kFlat) {
            leave(Result::Completed);
            for (std::int32_t pass = 0; pass < step.repeat; ++pass)
              if (Result r = walk(i + 1, step.end); r != Result::Completed) return r;
            next = next_;
            length = length_;
            base = buffer_.data();
            capacity = buffer_.size();
            i = step.end;
            continue;
          }
          break;
        case PlanStep::Kind::Real:
          if (Result r = data_step.template operator()<PlanStep::Kind::Real>(step); r != Result::Completed)
            return leave(r);
          break;
        case PlanStep::Kind::Integer:
          if (Result r = data_step.template operator()<PlanStep::Kind::Integer>(step); r != Result::Completed)
            return leave(r);
          break;
        case PlanStep::Kind::Chars:
          if (Result r = data_step.template operator()<PlanStep::Kind::Chars>(step); r != Result::Completed)
            return leave(r);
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
  /// Room for `needed` characters and the spare room after them.
  void reserve(std::size_t needed) {
    if (needed + kSpare > buffer_.size()) [[unlikely]] grow(needed + kSpare);
  }
  [[gnu::noinline]] void grow(std::size_t needed) { buffer_.resize(std::max(2 * buffer_.size(), needed + 256)); }

  const std::vector<PlanStep>& steps_;
  const RunField* fields_;  ///< flat: the fields of the runs
  std::string_view text_;
  std::size_t pass_bytes_;
  std::span<const OutputItem> items_;
  std::size_t next_ = 0;
  std::string& buffer_;
  std::size_t length_ = 0;
  RecordSink& sink_;
};

/// Runs a plan's walk: passes from the reversion point while items remain.
template <bool kFlat>
OutputPlan::Outcome run_walk(PlanWalk<kFlat>& walk, std::size_t steps, std::size_t reversion,
                             bool data_after_reversion) {
  std::size_t start = 0;
  while (true) {
    auto result = walk.walk(start, steps);
    if (result == PlanWalk<kFlat>::Result::Mismatch) return OutputPlan::Outcome::Mismatch;
    if (result == PlanWalk<kFlat>::Result::Stopped || !walk.items_remain()) break;
    if (!data_after_reversion) return OutputPlan::Outcome::Endless;
    walk.end_record();
    start = reversion;
  }
  walk.end_record();
  return OutputPlan::Outcome::Written;
}

}  // namespace

namespace {

/// What a stretch of a template takes with its groups written out: steps
/// (each literal, blank run, slash and descriptor one) and data fields per
/// pass, both held at kMostUnrolledSteps + 1 once they pass it.
struct Extent {
  std::size_t steps = 0;
  std::size_t fields = 0;
};

constexpr std::size_t kBeyondUnrolled = kMostUnrolledSteps + 1;

Extent extent_of(const Template& t, std::size_t begin, std::size_t end) {
  Extent extent;
  for (std::size_t i = begin; i < end;) {
    const Element& element = t.elements[i];
    const auto repeat = static_cast<std::size_t>(element.repeat);
    if (element.kind == Element::Kind::Group) {
      const Extent body = extent_of(t, i + 1, element.end);
      extent.steps += body.steps * repeat;
      extent.fields += body.fields * repeat;
      i = element.end;
    } else {
      extent.steps += 1;
      if (element.is_data()) extent.fields += repeat;
      ++i;
    }
    extent.steps = std::min(extent.steps, kBeyondUnrolled);
    extent.fields = std::min(extent.fields, kBeyondUnrolled);
  }
  return extent;
}

}  // namespace

OutputPlan::OutputPlan(const Template& t) : data_after_reversion_(t.data_after_reversion) {
  // The template's size decides the plan's shape before a step is made:
  // small groups are written out pass by pass as the steps are added, and
  // a template that is then short enough has each copy of a repeated
  // descriptor as a step of its own.
  const Extent extent = extent_of(t, 0, t.elements.size());
  unroll_ = extent.steps <= kMostUnrolledSteps;
  flat_ = unroll_ && extent.fields <= kMostUnrolledSteps;
  add_range(t, 0, t.reversion);
  reversion_ = steps_.size();
  text_may_grow_ = false;  // the walk may resume here
  add_range(t, t.reversion, t.elements.size());
  if (flat_) prepare_runs();
  for (PlanStep& step : steps_) {
    std::memset(step.inline_text, ' ', kInlineText);
    if (step.length <= kInlineText) std::memcpy(step.inline_text, text_.data() + step.offset, step.length);
    if (flat_) {
      pass_bytes_ += step.length;
      if (step.kind == PlanStep::Kind::Real || step.kind == PlanStep::Kind::Integer ||
          step.kind == PlanStep::Kind::Chars)
        pass_bytes_ += static_cast<std::size_t>(step.width);
    }
  }
}

void OutputPlan::prepare_runs() {
  // A record starts at the first step, where a pass resumes and after each
  // Slash; its run takes the steps of fixed width that follow, up to the
  // next such start.
  std::vector<bool> starts(steps_.size(), false);
  if (!steps_.empty()) starts[0] = true;
  if (reversion_ < steps_.size()) starts[reversion_] = true;
  for (std::size_t i = 0; i + 1 < steps_.size(); ++i)
    if (steps_[i].kind == PlanStep::Kind::Slash) starts[i + 1] = true;
  for (std::size_t start = 0; start < steps_.size(); ++start) {
    if (!starts[start]) continue;
    std::string image;
    std::size_t end = start;
    const auto fields_begin = static_cast<std::uint32_t>(fields_.size());
    for (; end < steps_.size(); ++end) {
      const PlanStep& step = steps_[end];
      // A step belongs to one run only: its field is where that run puts it.
      if (end > start && starts[end]) break;
      if (step.kind == PlanStep::Kind::Slash || (step.kind == PlanStep::Kind::Chars && step.width == 0)) break;
      image += text(step);
      if (step.kind == PlanStep::Kind::Text) continue;
      fields_.push_back(RunField{step.kind, step.width, step.decimals, static_cast<std::uint32_t>(image.size())});
      image.append(static_cast<std::size_t>(step.width), ' ');
    }
    if (end == start) continue;
    PlanStep& first = steps_[start];
    first.run_end = static_cast<std::uint32_t>(end);
    first.image_offset = static_cast<std::uint32_t>(text_.size());
    first.image_length = static_cast<std::uint32_t>(image.size());
    first.fields_begin = fields_begin;
    first.fields_end = static_cast<std::uint32_t>(fields_.size());
    text_ += image;
  }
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

void OutputPlan::add_action(PlanStep step) {
  // A text just before, in the same stretch, rides on the action: the walk
  // writes it and acts in one step.
  if (text_may_grow_ && !steps_.empty() && steps_.back().kind == PlanStep::Kind::Text) {
    step.offset = steps_.back().offset;
    step.length = steps_.back().length;
    steps_.back() = step;
  } else {
    steps_.push_back(step);
  }
  text_may_grow_ = false;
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
        break;
      case Element::Kind::Blanks:
        add_text(std::string(static_cast<std::size_t>(element.width), ' '));
        break;
      case Element::Kind::Slash:
        step.kind = PlanStep::Kind::Slash;
        step.repeat = 1;
        add_action(step);
        break;
      case Element::Kind::Real:
      case Element::Kind::Integer:
      case Element::Kind::Chars:
        step.kind = element.kind == Element::Kind::Real      ? PlanStep::Kind::Real
                    : element.kind == Element::Kind::Integer ? PlanStep::Kind::Integer
                                                             : PlanStep::Kind::Chars;
        if (flat_) {
          // Each copy its own step; the text rides on the first.
          step.repeat = 1;
          for (int copy = 0; copy < element.repeat; ++copy) add_action(step);
        } else {
          add_action(step);
        }
        break;
      case Element::Kind::Group:
        if (unroll_) {
          // Passes written out make no nesting, and texts of neighbouring
          // passes merge.
          for (int pass = 0; pass < element.repeat; ++pass) add_range(t, i + 1, element.end);
        } else {
          step.kind = PlanStep::Kind::Group;
          const std::size_t index = steps_.size();
          const bool text_before = text_may_grow_;
          steps_.push_back(step);
          text_may_grow_ = false;
          add_range(t, i + 1, element.end);
          if (steps_.size() == index + 1) {
            // Passes over nothing do nothing: the texts either side meet.
            steps_.pop_back();
            text_may_grow_ = text_before;
          } else {
            steps_[index].end = static_cast<std::uint32_t>(steps_.size());
            // Text after the group is not part of its last pass.
            text_may_grow_ = false;
          }
        }
        i = element.end;
        continue;
    }
    ++i;
  }
}

OutputPlan::Outcome OutputPlan::run(std::span<const OutputItem> items, std::string& buffer, RecordSink& sink) const {
  if (flat_) {
    PlanWalk<true> walk(steps_, fields_.data(), text_, pass_bytes_, items, buffer, sink);
    return run_walk(walk, steps_.size(), reversion_, data_after_reversion_);
  }
  PlanWalk<false> walk(steps_, nullptr, text_, 0, items, buffer, sink);
  return run_walk(walk, steps_.size(), reversion_, data_after_reversion_);
}

}  // namespace console
