// A PNG encoder without a compression library: 8-bit grey rows, each with
// filter type 0, in a zlib stream of stored (uncompressed) deflate blocks.
// Any PNG reader takes it; the file is a little larger than the image.
#pragma once

#include <string>
#include <vector>

namespace matchchart::display {

/// The PNG file of a `width` x `height` grey image given row by row, one
/// byte a pixel (0 black ... 255 white). `pixels` holds width x height bytes.
std::string stored_grey_png(const std::vector<unsigned char>& pixels, int width, int height);

/// The CRC-32 of PNG chunks (ISO 3309, as in zlib) and the zlib stream's
/// Adler-32 checksum (RFC 1950).
unsigned long png_crc32(const std::string& bytes);
unsigned long adler32(const std::string& bytes);

}  // namespace matchchart::display
