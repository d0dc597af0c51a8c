// Output plans against the element-by-element template walk: the same
// records for the templates of the programs, for edge cases of groups,
// reversion and used-up items, and for many random templates.
#include "console/output_plan.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/field_layout.hpp"
#include "console/template_walk.hpp"

namespace console {
namespace {

struct Records {
  std::vector<std::string> records;
  std::string outcome;
  bool operator==(const Records&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Records& r) {
  os << r.outcome << ":";
  for (const std::string& record : r.records) os << " [" << record << "]";
  return os;
}

/// Records by walking the parsed elements one by one, as an input
/// statement does.
class WalkRecords final : public WalkHandler {
 public:
  explicit WalkRecords(const std::vector<OutputItem>& items) : items_(items) {}
  bool items_remain() const override { return next_ < items_.size(); }
  void data(const Element& e) override {
    const OutputItem& item = items_[next_++];
    if (e.kind == Element::Kind::Real && item.kind() == OutputItem::Kind::Single)
      return detail::append_real_reference(record_, item.single(), e.width, e.decimals);
    if (e.kind == Element::Kind::Real && item.kind() == OutputItem::Kind::Double)
      return detail::append_real_reference(record_, item.real64(), e.width, e.decimals);
    if (e.kind == Element::Kind::Integer && item.kind() == OutputItem::Kind::Integer) {
      // Right aligned when its digits fit, asterisks otherwise.
      const std::string digits = std::to_string(item.integer());
      const auto w = static_cast<std::size_t>(e.width);
      record_ += digits.size() > w ? std::string(w, '*') : std::string(w - digits.size(), ' ') + digits;
      return;
    }
    if (e.kind == Element::Kind::Chars && item.kind() == OutputItem::Kind::Chars) {
      // A: the whole item; Aw: right aligned, or its first w characters.
      const std::string chars(item.chars());
      const auto w = static_cast<std::size_t>(e.width);
      record_ += w == 0 ? chars : w > chars.size() ? std::string(w - chars.size(), ' ') + chars : chars.substr(0, w);
      return;
    }
    throw std::invalid_argument("mismatch");
  }
  void literal(const Element& e) override { record_ += e.text; }
  void blanks(int count) override { record_.append(static_cast<std::size_t>(count), ' '); }
  void slash() override {
    result.records.push_back(record_);
    record_.clear();
  }
  Records result;

 private:
  const std::vector<OutputItem>& items_;
  std::size_t next_ = 0;
  std::string record_;
};

Records by_walk(const Template& t, const std::vector<OutputItem>& items) {
  WalkRecords walk(items);
  try {
    if (!walk_template(t, walk)) {
      walk.result.outcome = "endless";
      return walk.result;
    }
  } catch (const std::invalid_argument&) {
    walk.result.outcome = "mismatch";
    return walk.result;
  }
  walk.slash();
  walk.result.outcome = "written";
  return walk.result;
}

class CollectRecords final : public RecordSink {
 public:
  void record(std::string_view record) override { records.emplace_back(record); }
  std::vector<std::string> records;
};

Records by_plan(const Template& t, const std::vector<OutputItem>& items) {
  OutputPlan plan(t);
  CollectRecords sink;
  std::string buffer = "left over";
  OutputPlan::Outcome outcome = plan.run(items, buffer, sink);
  Records r{sink.records, ""};
  r.outcome = outcome == OutputPlan::Outcome::Written ? "written"
              : outcome == OutputPlan::Outcome::Mismatch ? "mismatch" : "endless";
  return r;
}

Template parsed(const std::string& text) {
  ParsedTemplate p = parse_template(text);
  EXPECT_TRUE(p.ok()) << text << ": " << p.error;
  return p.value;
}

TEST(OutputPlan, SameRecordsAsTheWalk) {
  struct Case {
    const char* format;
    std::vector<OutputItem> items;
  };
  const Case kCases[] = {
      {"(2X,I3,1X,F8.3,5(2X,I3),2(3X,I3),1X,I2,1X,A,A)", {1, 449.5f, 1, 2, 3, 4, 5, 6, 7, 8, "IN", " O1"}},
      {"('+      ',I2,'=ORDER',2X,I2,'FA ',I2,'FB =',F9.3,5X)", {20, 5, 449.575f}},
      {"(/,'  Minimum-loss pad = ',F8.1,'(db)')", {}},
      {"(/,'  Minimum-loss pad = ',F8.1,'(db)')", {3.25f}},
      {"(//,'  Windows',/,'          ',2(2X,F8.3),7X,I2,9X,I2)", {1.0f, 2.0f, 3, 4}},
      {"(7(1X,F8.3))", {1.0f, 2.0f}},                    // used up inside a repeated group
      {"('a',2('b',I2,'c'),'d')", {1, 2, 3, 4, 5}},       // reversion to the last group
      {"('a',I2,'b')", {1, 2, 3}},                        // reversion to the start
      {"('a',2('b'),'c',I2)", {1, 2}},                    // text after a group is not in its passes
      {"(2('x',3()),'y')", {}},                           // empty groups
      {"(3(2()),I2)", {1, 2}},
      {"('a',2('b'))", {1}},                              // items that nothing can take
      {"(I2)", {1.5f}},                                   // a real for an integer
      {"('a',/,I2,/,F5.1)", {1, "x"}},
      {"(///)", {}},
      {"(3I2,2F5.1)", {1, 2, 3, 1.0f, 2.0f, 4, 5}},
      {"(A3,A,A1)", {"abcd", "ef", "gh"}},
      {"('ab',I2,'cd',I3,'e')", {1}},                     // used up inside a record's run
      {"(I2,/,I2,F5.1)", {1, 2, 3}},                      // mismatch after a finished record
      {"(A5,'|',A2,'|',I3)", {"ab", "xyz", -12, "q", ""}},  // Aw padded and cut, reversion
      {"(I2,2(I3,1X))", {1, 2, 3, 4, 5, 6, 7}},           // runs before and from the reversion point
      {"(F6.2,1X,F6.2)", {1.0, 2.5f, -0.125}},            // double items
      {"('a',300('b',I2),'c')", {1, 2, 3}},               // too large to write out
      {"('a',300('b',I2))", {}},
      {"(I2,2(3X,300(I1,'e')))", {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    Template t = parsed(c.format);
    EXPECT_EQ(by_plan(t, c.items), by_walk(t, c.items));
  }
}

TEST(OutputPlan, TextsAndGroupsInTheirRecords) {
  // Texts and blanks next to each other, small groups written out pass by
  // pass, empty groups and groups too large to write out: the records as
  // laid out by hand.
  struct Case {
    const char* format;
    std::vector<OutputItem> items;
    std::vector<std::string> records;
  };
  const Case kCases[] = {
      {"('a',2X,'b',I2,'c',1X)", {7}, {"a  b 7c "}},
      {"('a',2X,'b',I2,'c',1X)", {7, 8}, {"a  b 7c ", "a  b 8c "}},
      {"('a',2('b'),3(),'c',2(I2,'d'))", {1, 2}, {"abbc 1d 2d"}},
      // Reversion to the last group: its texts, not those before it.
      {"('a',2('b'),3(),'c',2(I2,'d'))", {1, 2, 3}, {"abbc 1d 2d", " 3d"}},
      {"('a',600('b',I2),'c')", {1, 2}, {"ab 1b 2b"}},
      {"('a',600('b',I2),'c')", {}, {"ab"}},
      // An empty group between two texts, beside groups large and small.
      {"('a',3(),'c',600(I2))", {1}, {"ac 1"}},
      {"('a',3(),'c',2(I2))", {1}, {"ac 1"}},
      {"(I2,2X,A,A3,'|')", {5, "xy", "abcd"}, {" 5  xyabc|"}},
      {"(I2,2X,A,A3,'|')", {5, "", "z"}, {" 5    z|"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    Records expected{c.records, "written"};
    EXPECT_EQ(by_plan(parsed(c.format), c.items), expected);
  }
}

/// A random template of literals, blanks, slashes, descriptors and groups.
std::string random_template(std::mt19937& random, int depth) {
  std::string text;
  int elements = 1 + static_cast<int>(random() % 5);
  for (int i = 0; i < elements; ++i) {
    if (i > 0) text += ',';
    switch (random() % (depth < 2 ? 7 : 6)) {
      case 0: text += "'" + std::string(1, static_cast<char>('a' + random() % 26)) + "'"; break;
      case 1: text += std::to_string(1 + random() % 3) + "X"; break;
      case 2: text += "/"; break;
      case 3: text += "F" + std::to_string(3 + random() % 8) + "." + std::to_string(random() % 4); break;
      case 4: text += (random() % 2 ? std::to_string(1 + random() % 3) : "") + "I" + std::to_string(1 + random() % 4); break;
      case 5: text += "A" + (random() % 2 ? std::to_string(1 + random() % 4) : std::string()); break;
      default: {
        // Now and then a group too large to write out, or one over nothing.
        text += std::to_string(random() % 8 == 0 ? 100 + random() % 200 : random() % 4);
        text += "(" + (random() % 6 == 0 ? std::string() : random_template(random, depth + 1)) + ")";
        break;
      }
    }
  }
  return text;
}

TEST(OutputPlan, SameRecordsForRandomTemplates) {
  std::mt19937 random(16);
  for (int n = 0; n < 20000; ++n) {
    std::string format = "(" + random_template(random, 0) + ")";
    // "0(" is no repeat count: such texts are not templates.
    ParsedTemplate p = parse_template(format);
    if (!p.ok()) continue;
    std::vector<OutputItem> items;
    std::vector<std::string> texts;
    int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) {
      switch (random() % 4) {
        case 0: items.emplace_back(static_cast<float>(random() % 200000) / 64.0f - 1000.0f); break;
        case 3: items.emplace_back(static_cast<double>(random() % 2000000) / 1024.0 - 1000.0); break;
        case 1: items.emplace_back(static_cast<std::int32_t>(random() % 2000) - 1000); break;
        default: items.emplace_back(std::string_view("xyz").substr(0, random() % 4)); break;
      }
    }
    SCOPED_TRACE(format);
    ASSERT_EQ(by_plan(p.value, items), by_walk(p.value, items));
  }
}

}  // namespace
}  // namespace console
