// Building an output plan from a parsed template, and running it.
#include "console/output_plan.hpp"

#include "console/field_layout.hpp"

namespace console {

namespace {

/// One statement's walk over a plan: the items it takes and the record it
/// builds; a walk stops at a data descriptor once the items are used up.
class PlanWalk {
 public:
  enum class Result { Completed, Stopped, Mismatch };

  PlanWalk(const std::vector<PlanStep>& steps, std::string_view text, std::span<const OutputItem> items,
           std::string& record, RecordSink& sink)
      : steps_(steps), text_(text), items_(items), record_(record), sink_(sink) {}

  bool items_remain() const { return next_ < items_.size(); }

  Result walk(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end;) {
      const PlanStep& step = steps_[i];
      switch (step.kind) {
        case PlanStep::Kind::Text:
          record_.append(text_.data() + step.offset, step.length);
          break;
        case PlanStep::Kind::Slash:
          end_record();
          break;
        case PlanStep::Kind::Group:
          for (std::int32_t pass = 0; pass < step.repeat; ++pass)
            if (Result r = walk(i + 1, step.end); r != Result::Completed) return r;
          i = step.end;
          continue;
        case PlanStep::Kind::Real:
        case PlanStep::Kind::Integer:
        case PlanStep::Kind::Chars:
          for (std::int32_t copy = 0; copy < step.repeat; ++copy) {
            if (!items_remain()) return Result::Stopped;
            if (!lay_out(step, items_[next_++].value())) return Result::Mismatch;
          }
          break;
      }
      ++i;
    }
    return Result::Completed;
  }

  void end_record() {
    sink_.record(record_);
    record_.clear();
  }

 private:
  bool lay_out(const PlanStep& step, const OutputItem::Value& value) {
    switch (step.kind) {
      case PlanStep::Kind::Real:
        if (const float* x = std::get_if<float>(&value)) {
          detail::append_real(record_, *x, step.width, step.decimals);
          return true;
        }
        if (const double* x = std::get_if<double>(&value)) {
          detail::append_real(record_, *x, step.width, step.decimals);
          return true;
        }
        return false;
      case PlanStep::Kind::Integer:
        if (const std::int32_t* n = std::get_if<std::int32_t>(&value)) {
          detail::append_integer(record_, *n, step.width);
          return true;
        }
        return false;
      case PlanStep::Kind::Chars:
        if (const std::string_view* chars = std::get_if<std::string_view>(&value)) {
          detail::append_chars(record_, *chars, step.width);
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  const std::vector<PlanStep>& steps_;
  std::string_view text_;
  std::span<const OutputItem> items_;
  std::size_t next_ = 0;
  std::string& record_;
  RecordSink& sink_;
};

}  // namespace

OutputPlan::OutputPlan(const Template& t) : data_after_reversion_(t.data_after_reversion) {
  add_range(t, 0, t.reversion);
  reversion_ = steps_.size();
  text_may_grow_ = false;  // the walk may resume here
  add_range(t, t.reversion, t.elements.size());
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

OutputPlan::Outcome OutputPlan::run(std::span<const OutputItem> items, std::string& record, RecordSink& sink) const {
  record.clear();
  PlanWalk walk(steps_, text_, items, record, sink);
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
