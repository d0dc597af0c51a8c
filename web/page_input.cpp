// Standard input of a program in a page: std::cin reads through a buffer
// that the page fills. A read the page cannot answer yet suspends the
// program (Asyncify) until the user ends a line, so the page never blocks.
// Module.readInput(buffer, size) resolves to the bytes it put at `buffer`,
// 0 at the end of the input. Linked into every web program; it takes over
// std::cin before main runs.
#include <emscripten.h>

#include <iostream>
#include <streambuf>

namespace {

EM_ASYNC_JS(int, page_read_input, (char* buffer, int size), {
  return await Module.readInput(buffer, size);
});

class PageInput final : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const int count = page_read_input(buffer_, static_cast<int>(sizeof buffer_));
    if (count <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + count);
    return traits_type::to_int_type(*gptr());
  }

 private:
  char buffer_[4096];
};

PageInput page_input;

struct InstallPageInput {
  InstallPageInput() { std::cin.rdbuf(&page_input); }
} install_page_input;

}  // namespace
