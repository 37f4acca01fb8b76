#pragma once

// The one format of the program's small state files (the stand-in session's state, the records
// of the running copies): one "key=value" line per field. A key may repeat, one line per record;
// lines that start with '#' or have no '=' are skipped. A value runs to the end of its line, so a
// text with a line break in it is never written as one.

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::posix::keyvalues {

void forEach(std::string_view text,
             const std::function<void(std::string_view key, std::string_view value)>& field);

// "key=value\n"; nothing when the value holds a line break.
std::string line(std::string_view key, std::string_view value);

// A whole decimal number of type N, or none.
template <class N>
std::optional<N> number(std::string_view text) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform::posix::keyvalues
