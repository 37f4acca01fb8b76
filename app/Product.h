#pragma once

#include <string>
#include <string_view>

// The product name, inserted by concatenation wherever a text mentions the program.
inline constexpr std::string_view productName = "Flipwright";

inline std::string withProduct(std::string_view before, std::string_view after = {}) {
    std::string text;
    text.reserve(before.size() + productName.size() + after.size());
    text.append(before).append(productName).append(after);
    return text;
}
