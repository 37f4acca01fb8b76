#pragma once

#include <string>
#include <string_view>

namespace platform {

// The product name, inserted by concatenation wherever a text mentions the program.
inline constexpr std::string_view productName = "Flipwright";

// The bundle identifier the build writes into the Info.plist.
inline constexpr std::string_view bundleIdentifier = FLIPWRIGHT_BUNDLE_IDENTIFIER;

inline std::string withProduct(std::string_view before, std::string_view after = {}) {
    std::string text;
    text.reserve(before.size() + productName.size() + after.size());
    text.append(before).append(productName).append(after);
    return text;
}

}  // namespace platform
