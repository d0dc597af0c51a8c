// A template made ready for output statements: its elements in one flat
// list of steps, neighbouring literals and blanks merged into one text that
// rides on the descriptor after it, empty groups left out and small groups
// written out pass by pass, so that a statement walks it without looking at
// a character of the template and without a call per element. A template
// without groups left, the usual case, is also written out item by item:
// it knows how many characters a pass writes at most besides its A items,
// so its walk makes room once per pass, and it keeps an image of each
// record's texts and blank fields, so a record is one copy and its fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/items.hpp"
#include "console/template_parser.hpp"

namespace console {

/// Texts up to this long are kept in their step.
inline constexpr std::size_t kInlineText = 16;

/// One step of a plan: its text (`length` characters of the plan's text
/// from `offset`, often none) and then its action.
struct PlanStep {
  enum class Kind : std::uint8_t {
    Text,     ///< the text alone
    Slash,    ///< ends the record
    Real,     ///< Fw.d, `repeat` copies
    Integer,  ///< Iw, `repeat` copies
    Chars,    ///< A (`width` 0) or Aw, `repeat` copies
    Group,    ///< `repeat` passes over steps [index + 1, `end`)
  };
  /// The text itself when it is at most kInlineText long, blank padded: a
  /// short text is then one fixed-size copy from the step at hand.
  char inline_text[kInlineText] = {};
  Kind kind = Kind::Text;
  std::int32_t repeat = 1;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  std::uint32_t offset = 0;  ///< where the step's text starts
  std::uint32_t length = 0;  ///< how many characters it has
  std::uint32_t end = 0;     ///< Group: one past its last step
  // A flat plan lays out a record's steps up to its first Slash or A (no
  // width) from a ready image of their texts and blank fields: the steps
  // from here to `run_end` when a record starts at this step, whose fields
  // are the plan's run fields [fields_begin, fields_end).
  std::uint32_t run_end = 0;       ///< 0: no run starts here
  std::uint32_t image_offset = 0;  ///< where the run's image starts in the plan's text
  std::uint32_t image_length = 0;
  std::uint32_t fields_begin = 0;
  std::uint32_t fields_end = 0;
};

/// A data field of a run: its descriptor and where it starts in the record.
struct RunField {
  PlanStep::Kind kind = PlanStep::Kind::Integer;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  std::uint32_t column = 0;
};

/// Receives each finished record of a statement.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void record(std::string_view record) = 0;
};

class OutputPlan {
 public:
  explicit OutputPlan(const Template& t);

  enum class Outcome {
    Written,     ///< every record written, the last one included
    Mismatch,    ///< a data descriptor met an item it cannot lay out
    Endless,     ///< items remain that no descriptor after the reversion point can take
  };

  /// Lays out `items` into records, each handed to `sink` (the last one as
  /// well, even when empty). `buffer` is where the records are built: its
  /// size is the room it has, not a record's length.
  Outcome run(std::span<const OutputItem> items, std::string& buffer, RecordSink& sink) const;

 private:
  std::string_view text(const PlanStep& step) const { return std::string_view(text_).substr(step.offset, step.length); }
  void add_range(const Template& t, std::size_t begin, std::size_t end);
  void add_text(std::string_view text);
  void add_action(PlanStep step);
  void prepare_runs();

  std::vector<PlanStep> steps_;
  std::vector<RunField> fields_;
  std::string text_;
  std::size_t reversion_ = 0;
  bool data_after_reversion_ = false;
  bool text_may_grow_ = false;  ///< the last step is text of the range being added
  bool unroll_ = false;         ///< groups written out pass by pass
  bool flat_ = false;           ///< no groups, every data step takes one item
  std::size_t pass_bytes_ = 0;  ///< flat: most characters a pass writes, A items aside
};

}  // namespace console
