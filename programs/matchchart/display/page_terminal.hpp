// The escape-sequence front end on the terminal of a web page: the page
// hands over typed bytes and draws what is written; a read waits for the
// page without blocking it (the program is suspended until keys come).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "programs/matchchart/display/escape_terminal.hpp"

namespace matchchart::display {

/// Thrown when the terminal cannot be used (never, in a page).
struct TerminalUnavailable {
  std::string reason;
};

/// The page's side of the link: its terminal's bytes.
class PageLink final : public TerminalLink {
 public:
  /// Whether the page has a terminal for the program.
  static bool attached();
  void write(std::string_view bytes) override;
  /// Throws Interrupted (as a hang-up) when the page ends the run.
  std::string read(int timeout_ms) override;
  void sleep(int milliseconds) override;
  void line_mode(bool on) override;
};

namespace detail {
struct PageLinkHolder {
  PageLink link;
};
}  // namespace detail

class PageTerminal : private detail::PageLinkHolder, public EscapeTerminal {
 public:
  explicit PageTerminal(Screen& screen) : EscapeTerminal(screen, link) {}
  static bool attached() { return PageLink::attached(); }
  /// The page's terminal is always 80 x 25.
  static std::optional<std::pair<int, int>> size() { return std::make_pair(kMinColumns, kMinRows); }
};

}  // namespace matchchart::display
