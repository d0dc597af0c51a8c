// The items a dialogue statement works on: how a unit is opened, the values
// of an output statement, where a free-form input statement stores its
// values and the character items of formatted input. Shared by the console
// interface and the library's internals, which need no more of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "console/checked_real.hpp"

namespace console {

enum class OpenMode {
  Console,       ///< the device "CON" (the name is not case-sensitive)
  ExistingFile,  ///< must exist; written from its beginning
  NewFile,       ///< created (an earlier file of that name is replaced)
};

/// One value for an output statement, in template order. A plain tagged
/// union rather than a std::variant: a statement lays out millions of
/// items, and its walk tests the kind of each with one comparison.
class OutputItem {
 public:
  enum class Kind : std::uint8_t { Single, Double, Integer, Chars };

  OutputItem(float value) : single_(value), kind_(Kind::Single) {}
  OutputItem(double value) : double_(value), kind_(Kind::Double) {}
  OutputItem(std::int32_t value) : integer_(value), kind_(Kind::Integer) {}
  OutputItem(std::string_view text) : chars_(text.data()), size_(text.size()), kind_(Kind::Chars) {}
  OutputItem(const char* text) : OutputItem(std::string_view(text)) {}
  OutputItem(Real value) : OutputItem(value.value()) {}
  OutputItem(Real64 value) : OutputItem(value.value()) {}

  Kind kind() const { return kind_; }
  /// The value of its kind; asking for another kind is a programming error.
  float single() const { return single_; }
  double real64() const { return double_; }
  std::int32_t integer() const { return integer_; }
  std::string_view chars() const { return std::string_view(chars_, size_); }

 private:
  union {
    float single_;
    double double_;
    std::int32_t integer_;
    const char* chars_;
  };
  std::size_t size_ = 0;
  Kind kind_;
};

/// Where a free-form input statement stores one value.
class InputItem {
 public:
  InputItem(float& target) : target_(&target) {}
  InputItem(std::int32_t& target) : target_(&target) {}
  InputItem(Real& target) : target_(target.data()) {}

  using Target = std::variant<float*, std::int32_t*>;
  const Target& target() const { return target_; }

 private:
  Target target_;
};

/// A fixed-length, blank-padded character item for "(A)"-style input.
using CharItem = std::span<char>;

}  // namespace console
