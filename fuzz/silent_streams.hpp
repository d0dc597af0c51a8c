// The targets that run whole programs look for faults, not for what the
// programs print: standard input reads nothing, and standard output,
// std::cout and std::cerr go nowhere, so that a run's rows and messages
// neither slow the fuzzer down nor bury its own report.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>

namespace fuzz_support {

/// A stream buffer that takes every character and keeps none.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

/// Points standard input and output at /dev/null and std::cout and
/// std::cerr at a Discard, once, from LLVMFuzzerInitialize.
inline void silence_standard_streams() {
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  static Discard discard;
  std::cerr.rdbuf(&discard);
  std::cout.rdbuf(&discard);
}

}  // namespace fuzz_support
