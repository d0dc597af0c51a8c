// matchchart's command line in the web build: its fit needs NLopt and its
// PNG charts cairo, neither of which the WebAssembly toolchain has, so the
// page's matchchart is its dialogue and says so when given arguments.
#include <cstdio>

namespace matchchart {

int run_command_line(int, char**) {
  std::fputs("matchchart: the command line (fit, loads, charts) is not part of the web build;"
             " run the dialogue here, or the native program for the command line\n",
             stderr);
  return 2;
}

}  // namespace matchchart
