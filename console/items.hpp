// The items a dialogue statement works on: how a unit is opened, the values
// of an output statement, where a free-form input statement stores its
// values and the character items of formatted input. Shared by the console
// interface and the library's internals, which need no more of it.
#pragma once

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

/// One value for an output statement, in template order.
class OutputItem {
 public:
  OutputItem(float value) : value_(value) {}
  OutputItem(double value) : value_(value) {}
  OutputItem(std::int32_t value) : value_(value) {}
  OutputItem(std::string_view text) : value_(text) {}
  OutputItem(const char* text) : value_(std::string_view(text)) {}
  OutputItem(Real value) : value_(value.value()) {}
  OutputItem(Real64 value) : value_(value.value()) {}

  using Value = std::variant<float, double, std::int32_t, std::string_view>;
  const Value& value() const { return value_; }

 private:
  Value value_;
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
