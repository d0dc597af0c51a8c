// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320), by a
// table made once; the check value of "123456789" is 0xCBF43926.
#include "programs/matchchart/record_check.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <random>

namespace matchchart {
namespace {

// Builds and parses the line that closes a record entry. Writing runs from check_line through
// entry_crc to crc_update, which takes the entry, design and number as one stream without joining
// them. read_check_line only splits and validates the fields; whether the CRC matches takes a
// further call of entry_crc with the parsed design and number.
const std::array<std::uint32_t, 256>& crc_table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Takes and returns the raw register; callers invert it once before the first piece and once after
// the last, so calls can be chained.
std::uint32_t crc_update(std::uint32_t crc, std::string_view bytes) {
  const auto& table = crc_table();
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc;
}

// Upper-case digits and empty text fail; the writers here print lower case.
bool is_hex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return !text.empty();
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) { return crc_update(0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu; }

std::string new_design_name() {
  std::random_device device;
  // The mask keeps 48 bits, so the padded format gives exactly twelve digits.
  const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32 | device()) & 0xFFFFFFFFFFFFull;
  char text[16];
  std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(value));
  return text;
}

std::uint32_t entry_crc(std::string_view entry, std::string_view design, int number) {
  std::uint32_t crc = 0xFFFFFFFFu;
  crc = crc_update(crc, entry);
  crc = crc_update(crc, design);
  // The space keeps design "a1" with number 2 apart from design "a" with number 12.
  crc = crc_update(crc, " " + std::to_string(number));
  return crc ^ 0xFFFFFFFFu;
}

std::string check_line(std::string_view entry, std::string_view design, int number) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(entry_crc(entry, design, number)));
  return std::string(kCheckStart) + std::string(design) + " " + std::to_string(number) + " " + crc + "\n";
}

std::optional<EntryCheck> read_check_line(std::string_view line) {
  if (!line.starts_with(kCheckStart)) return std::nullopt;
  line.remove_prefix(kCheckStart.size());
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view design = line.substr(0, first);
  // For "3f9a0c11d2e4 2 9b1c0f3e", first is 12 and second 14, leaving one character. A third space
  // would land in crc and fail is_hex.
  const std::string_view number = line.substr(first + 1, second - first - 1);
  const std::string_view crc = line.substr(second + 1);
  if (!is_hex(design) || design.size() > 32 || !is_hex(crc) || crc.size() != 8) return std::nullopt;
  EntryCheck check;
  check.design = std::string(design);
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), check.number);
  // The end test rejects "2x", where parsing stops early.
  if (error != std::errc() || end != number.data() + number.size() || check.number < 1) return std::nullopt;
  // Eight checked hex digits always fit 32 bits, so no error test is needed.
  std::from_chars(crc.data(), crc.data() + crc.size(), check.crc, 16);
  return check;
}

}  // namespace matchchart
