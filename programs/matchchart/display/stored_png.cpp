// The layout, from the PNG and zlib/deflate specifications (RFC 2083, 1950,
// 1951): signature; IHDR; one IDAT holding 78 01, stored blocks of at most
// 65,535 bytes (header byte 0 or 1 for the last, LEN and its complement,
// both little-endian) and the Adler-32 of the raw rows; IEND. Chunk lengths
// and checksums are big-endian.
#include "programs/matchchart/display/stored_png.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace matchchart::display {
namespace {

void put_big_endian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_big_endian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  put_big_endian(out, static_cast<std::uint32_t>(png_crc32(typed)));
}

constexpr std::size_t kLargestStoredBlock = 65535;

}  // namespace

unsigned long png_crc32(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char byte : bytes) c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

unsigned long adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (char byte : bytes) {
    a = (a + static_cast<unsigned char>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  return (static_cast<unsigned long>(b) << 16) | a;
}

std::string stored_grey_png(const std::vector<unsigned char>& pixels, int width, int height) {
  std::string rows;
  rows.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // filter type 0: the row as it is
    const auto* start = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    rows.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(width));
  }

  std::string stream = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t size = std::min(kLargestStoredBlock, rows.size() - at);
    const bool last = at + size == rows.size();
    stream += static_cast<char>(last ? 1 : 0);
    stream += static_cast<char>(size & 0xFF);
    stream += static_cast<char>(size >> 8);
    stream += static_cast<char>(~size & 0xFF);
    stream += static_cast<char>((~size >> 8) & 0xFF);
    stream.append(rows, at, size);
    at += size;
  } while (at < rows.size());
  put_big_endian(stream, static_cast<std::uint32_t>(adler32(rows)));

  std::string header;
  put_big_endian(header, static_cast<std::uint32_t>(width));
  put_big_endian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, filter 0, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", stream);
  put_chunk(png, "IEND", "");
  return png;
}

}  // namespace matchchart::display
