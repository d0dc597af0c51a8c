// Templates parsed once and kept ready: each statement finds its template's
// parse and output plan here. A statement usually passes the same constant
// text every time, so the cache first looks at where the text is stored (a
// slot per address, confirmed by comparing the text itself, so a buffer
// reused for another template is never mistaken for the old one) and only
// then looks the text up. The cache holds a fixed number of templates and
// drops the oldest when a new one comes, so any number of different
// templates runs in bounded memory.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/output_plan.hpp"
#include "console/template_parser.hpp"

namespace console {

struct CompiledTemplate {
  explicit CompiledTemplate(std::string_view source);

  std::string text;             ///< the template text as given
  ParsedTemplate parsed;
  std::optional<OutputPlan> plan;  ///< when the template is sound
};

/// Templates kept at most; programs use a few dozen.
inline constexpr std::size_t kTemplateCacheEntries = 512;

namespace detail {
/// The template of the last lookup: a program's statements mostly come in
/// long runs of one, so it is looked at before the cache itself.
struct RecentTemplate {
  const char* data = nullptr;
  std::size_t size = 0;
  const CompiledTemplate* entry = nullptr;
};
inline RecentTemplate recent_template;
const CompiledTemplate& look_up_template(std::string_view text);
}  // namespace detail

/// The compiled form of `text`. The reference stays valid until the next
/// call (which may drop the template from the cache).
inline const CompiledTemplate& compiled_template(std::string_view text) {
  const detail::RecentTemplate& recent = detail::recent_template;
  // The same place and length, and still the same text: a buffer reused
  // for another template is never taken for the old one.
  if (recent.entry != nullptr && recent.data == text.data() && recent.size == text.size() &&
      (text.empty() || std::memcmp(recent.entry->text.data(), text.data(), text.size()) == 0))
    return *recent.entry;
  return detail::look_up_template(text);
}

namespace detail {
struct TemplateCacheCounts {
  std::size_t entries = 0;   ///< templates held now
  std::size_t compiled = 0;  ///< templates parsed since the process began
};
TemplateCacheCounts template_cache_counts();
}  // namespace detail

}  // namespace console
