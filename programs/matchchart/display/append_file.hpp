// Appending to one of the program's own files (the printer file, the design
// record): only ever to a regular file at that very name, never through a
// symbolic link planted there, and never blocking on a FIFO or a device;
// each call's bytes go in one write under a lock, whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace matchchart::display {

/// Appends `bytes` to the regular file `path`, creating it when missing
/// (0666 less the umask). Returns "" when every byte is written, else the
/// reason in the user's terms: the system's message, or that the name is a
/// symbolic link or not a regular file.
std::string append_to_file(const std::string& path, std::string_view bytes);

}  // namespace matchchart::display
