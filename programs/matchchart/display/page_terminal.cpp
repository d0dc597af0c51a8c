// The page provides Module.terminalWrite(bytes) and an asynchronous
// Module.terminalRead(buffer, size, timeout) that resolves to the number of
// bytes it put at `buffer` (0: none in time, -1: the run is ended). The
// program waits in it through Asyncify, so the page stays responsive.
#include "programs/matchchart/display/page_terminal.hpp"

#include <emscripten.h>

#include <csignal>

namespace matchchart::display {
namespace {

EM_JS(int, page_has_terminal, (), { return typeof Module.terminalWrite == "function" ? 1 : 0; });

EM_JS(void, page_terminal_write, (const char* bytes, int size), {
  Module.terminalWrite(HEAPU8.slice(bytes, bytes + size));
});

EM_ASYNC_JS(int, page_terminal_read, (char* buffer, int size, int timeout_ms), {
  return await Module.terminalRead(buffer, size, timeout_ms);
});

EM_JS(void, page_terminal_line_mode, (int on), {
  if (Module.terminalLineMode) Module.terminalLineMode(on != 0);
});

EM_ASYNC_JS(void, page_terminal_sleep, (int milliseconds), {
  await Module.terminalSleep(milliseconds);
});

constexpr int kReadSize = 256;

}  // namespace

bool PageLink::attached() { return page_has_terminal() != 0; }

void PageLink::write(std::string_view bytes) {
  page_terminal_write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string PageLink::read(int timeout_ms) {
  char buffer[kReadSize];
  const int count = page_terminal_read(buffer, kReadSize, timeout_ms);
  if (count < 0) throw Interrupted{SIGHUP};
  return std::string(buffer, static_cast<std::size_t>(count));
}

void PageLink::line_mode(bool on) { page_terminal_line_mode(on ? 1 : 0); }

void PageLink::sleep(int milliseconds) { page_terminal_sleep(milliseconds); }

}  // namespace matchchart::display
