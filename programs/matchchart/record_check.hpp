// The check that closes every entry of the design record: each step of a
// design (its start, a kept or discarded section, its end) is one entry,
// appended in one piece, and ends with a line
//   CHECK 3f9a0c11d2e4 2 9b1c0f3e
// naming the design (a number drawn when it starts, so that entries of runs
// at the same time in one folder are told apart), the entry's number in it
// (1 for the start) and a CRC-32 of the entry's lines, the design and the
// number. A reader then knows each entry whole, in place and unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace matchchart {

inline constexpr std::string_view kCheckStart = "CHECK ";

/// CRC-32 of `bytes` (the polynomial of zlib and PNG).
std::uint32_t crc32(std::string_view bytes);

/// A new design's name: twelve hexadecimal digits, drawn at random.
std::string new_design_name();

/// The CRC-32 of `entry` (its lines, each ended by a line feed), then the
/// design's name and the entry's number as the check line writes them.
std::uint32_t entry_crc(std::string_view entry, std::string_view design, int number);

/// The check line for `entry`, ended by a line feed.
std::string check_line(std::string_view entry, std::string_view design, int number);

struct EntryCheck {
  std::string design;
  int number = 0;
  std::uint32_t crc = 0;
};

/// The parts of a check line (without its line end); nullopt when `line`
/// starts with "CHECK " but is not one.
std::optional<EntryCheck> read_check_line(std::string_view line);

}  // namespace matchchart
