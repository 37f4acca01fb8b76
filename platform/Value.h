#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// A property-list value as the stores hand it back. `Opaque` stands for any kind we never
// interpret (arrays, dictionaries, dates, data); it reads as false.
struct Opaque {
    bool operator==(const Opaque&) const = default;
};
using Value = std::variant<bool, std::int64_t, double, std::string, Opaque>;

// The Boolean reading a defaults store gives any stored value: numbers are true when non-zero;
// a text is true when, after leading spaces, it starts with Y, y, T or t, or with an optional
// sign and zeros followed by a digit 1 to 9.
bool boolValue(const Value& value);
bool boolValue(std::string_view text);

// An error that carries a description fit to show to the user.
struct Error {
    std::string description;
};

}  // namespace platform
