// The template cache: a list of compiled templates, oldest first, an index
// by text, and a direct-mapped table of the addresses texts were last
// passed at. Programs run one dialogue at a time on one thread.
#include "console/template_cache.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <unordered_map>

namespace console {

// A broken template is cached too, with its error and an empty plan, so asking for it again costs
// no second parse.
CompiledTemplate::CompiledTemplate(std::string_view source) : text(source), parsed(parse_template(source)) {
  if (parsed.ok()) plan.emplace(parsed.value);
}

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct AddressSlot {
  const char* data = nullptr;
  std::size_t size = 0;
  const CompiledTemplate* entry = nullptr;
};

constexpr std::size_t kAddressSlots = 256;

class TemplateCache {
 public:
  const CompiledTemplate& find(std::string_view text) {
    AddressSlot& slot = slots_[slot_of(text)];
    // The slot's size equals the length of the entry's text, so memcmp stays inside both texts.
    if (slot.entry != nullptr && slot.data == text.data() && slot.size == text.size() &&
        std::memcmp(slot.entry->text.data(), text.data(), text.size()) == 0)
      return *slot.entry;
    const CompiledTemplate& entry = by_text(text);
    // Filled only after by_text, which may clear this same slot while dropping the oldest entry.
    slot = AddressSlot{text.data(), text.size(), &entry};
    return entry;
  }

  detail::TemplateCacheCounts counts() const { return {entries_.size(), compiled_}; }

 private:
  static std::size_t slot_of(std::string_view text) {
    auto address = reinterpret_cast<std::uintptr_t>(text.data());
    // Example: address 0x1000 with size 9 gives 512 ^ 2 ^ 9 = 523, and 523 % 256 is slot 11.
    return ((address >> 3) ^ (address >> 11) ^ text.size()) % kAddressSlots;
  }

  const CompiledTemplate& by_text(std::string_view text) {
    // Age counts from insertion: a hit does not move its entry, so even a template in constant use
    // is dropped in its turn.
    if (auto found = index_.find(text); found != index_.end()) return *found->second;
    if (entries_.size() >= kTemplateCacheEntries) drop_oldest();
    entries_.emplace_back(text);
    ++compiled_;
    const CompiledTemplate& entry = entries_.back();
    // The key views the entry's own copy, not the caller's buffer, and list nodes do not move, so
    // key and pointer hold until pop_front.
    index_.emplace(std::string_view(entry.text), &entry);
    return entry;
  }

  // Slots, recent_template and index let go of the entry before pop_front frees it; the index key
  // views its text, so the erase must come first.
  void drop_oldest() {
    const CompiledTemplate* oldest = &entries_.front();
    for (AddressSlot& slot : slots_)
      if (slot.entry == oldest) slot = AddressSlot{};
    if (detail::recent_template.entry == oldest) detail::recent_template = detail::RecentTemplate{};
    index_.erase(std::string_view(oldest->text));
    entries_.pop_front();
  }

  std::list<CompiledTemplate> entries_;
  std::unordered_map<std::string_view, const CompiledTemplate*, TextHash, std::equal_to<>> index_;
  std::array<AddressSlot, kAddressSlots> slots_{};
  std::size_t compiled_ = 0;
};

TemplateCache& cache() {
  static TemplateCache instance;
  return instance;
}

}  // namespace

namespace detail {
const CompiledTemplate& look_up_template(std::string_view text) {
  const CompiledTemplate& entry = cache().find(text);
  // Set after find, which may reset recent_template while dropping an entry.
  recent_template = RecentTemplate{text.data(), text.size(), &entry};
  return entry;
}

TemplateCacheCounts template_cache_counts() { return cache().counts(); }
}  // namespace detail

}  // namespace console
