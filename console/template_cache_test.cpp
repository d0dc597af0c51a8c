/*
 * Checks that a template is found by its text and not merely by its address, that the cache stays
 * within its limit by dropping the oldest entry, and that a broken template keeps its error. The
 * cache lives as long as the process and is not emptied between tests, so parses are counted from
 * a value taken earlier in the same test.
 */
#include "console/template_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(TemplateCache, ABufferReusedForAnotherTemplateGetsItsOwnParse) {
  std::string text = "(1X,F9.3)";
  const CompiledTemplate& first = compiled_template(text);
  ASSERT_TRUE(first.parsed.ok());
  EXPECT_EQ(first.parsed.value.elements[0].width, 1);
  text[1] = '2';  // a different template at the same address
  const CompiledTemplate& second = compiled_template(text);
  ASSERT_TRUE(second.parsed.ok());
  EXPECT_EQ(second.text, "(2X,F9.3)");
  EXPECT_EQ(second.parsed.value.elements[0].width, 2);
  // The same text elsewhere finds the template already parsed.
  std::size_t compiled = detail::template_cache_counts().compiled;
  const std::string copy = "(2X,F9.3)";
  // The copy is stored at another address, so recent_template cannot match and the entry is found
  // by its text.
  EXPECT_EQ(&compiled_template(copy), &second);
  EXPECT_EQ(detail::template_cache_counts().compiled, compiled);
}

TEST(TemplateCache, HoldsABoundedNumberAndDropsTheOldest) {
  const std::string oldest = "('the oldest of many')";
  compiled_template(oldest);
  std::size_t compiled = detail::template_cache_counts().compiled;
  for (std::size_t i = 0; i < 3 * kTemplateCacheEntries; ++i) {
    // The string is a temporary, but the entry holds its own copy, so t can still be read on the
    // next line.
    const CompiledTemplate& t = compiled_template("('" + std::to_string(i) + "')");
    EXPECT_TRUE(t.parsed.ok());
    ASSERT_LE(detail::template_cache_counts().entries, kTemplateCacheEntries);
  }
  EXPECT_EQ(detail::template_cache_counts().compiled, compiled + 3 * kTemplateCacheEntries);
  // The oldest was dropped: asking again parses it again, at its old address too.
  const CompiledTemplate& again = compiled_template(oldest);
  EXPECT_EQ(again.text, oldest);
  EXPECT_EQ(detail::template_cache_counts().compiled, compiled + 3 * kTemplateCacheEntries + 1);
  // The newest are still there.
  compiled_template("('" + std::to_string(3 * kTemplateCacheEntries - 1) + "')");
  // The loop leaves numbers 1024 to 1535 held; parsing the oldest again drops 1024, so 1535 is
  // found without a parse.
  EXPECT_EQ(detail::template_cache_counts().compiled, compiled + 3 * kTemplateCacheEntries + 1);
}

TEST(TemplateCache, ABrokenTemplateKeepsItsReason) {
  // The text ends inside the literal, which is reported ahead of the missing parenthesis.
  const CompiledTemplate& broken = compiled_template("(I3,'abc");
  EXPECT_FALSE(broken.parsed.ok());
  EXPECT_EQ(broken.parsed.error, "literal not closed");
  EXPECT_FALSE(broken.plan.has_value());
}

}  // namespace
}  // namespace console
