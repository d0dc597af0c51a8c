// The codes are read two characters at a time from one 52-character string;
// a note is a pair of indexes into it, decided in a fixed order of tests.
#include "programs/carmix/notes.hpp"

#include <cstdlib>

namespace carmix {

namespace {

constexpr std::string_view kNoteCodes = "----INO1O2OO-EX-M1M2MM<A<B<C<D<EABACADAEBCBDBECDCEDE";

enum Code : int {
  kDashes = 0,
  kIN = 2,
  kO1 = 3,
  kO2 = 4,
  kOO = 5,
  kMinusE = 6,
  kXMinus = 7,
  kM1 = 8,
  kM2 = 9,
  kMM = 10,
  kLessA = 11,  // "<A" .. "<E" follow
  kAB = 16,     // "AB" AC AD AE BC BD BE CD CE "DE" follow
};

constexpr std::string_view code(int index) { return kNoteCodes.substr(static_cast<std::size_t>(2 * index), 2); }

// The second half for FO1 and FO2 both at +-1: the one or two carriers of FA..FE
// that take part, each with magnitude 1; any other pattern keeps "--".
int named_carriers(const Coefficients& n) {
  int ones[2] = {0, 0};
  int count = 0;
  for (int k = 0; k < 5; ++k) {
    const long magnitude = std::labs(n[k]);
    if (magnitude == 0) continue;
    if (magnitude != 1 || count == 2) return kDashes;
    ones[count++] = k;
  }
  if (count == 1) return kLessA + ones[0];
  if (count == 2) {
    const int i = ones[0];
    const int j = ones[1];
    // Pairs in alphabetical order: those starting with a letter before i come first.
    return kAB + (4 * i - i * (i - 1) / 2) + (j - i - 1);
  }
  return kDashes;  // cannot happen: some carrier of FA..FE takes part
}

}  // namespace

Note product_note(const Coefficients& n) {
  bool any_of_a_to_e = false;
  for (int k = 0; k < 5; ++k) any_of_a_to_e = any_of_a_to_e || n[k] != 0;
  const long o1 = std::labs(n[5]);
  const long o2 = std::labs(n[6]);

  int first = kDashes;
  int second = kDashes;
  if (!any_of_a_to_e) {
    first = kIN;
    if (o1 != 0 && o2 == 0) second = kO1;
    else if (o1 == 0 && o2 != 0) second = kO2;
    else if (o1 != 0 && o2 != 0) second = kOO;
  } else if (o1 == 0 && o2 == 0) {
    first = kMinusE;
    second = kXMinus;
  } else if (o1 != 0 && o2 == 0) {
    first = kM1;
  } else if (o1 == 0 && o2 != 0) {
    first = kM2;
  } else if (o1 == 1 && o2 == 1) {
    first = kMM;
    second = named_carriers(n);
  }
  return Note{code(first), code(second)};
}

}  // namespace carmix
