#pragma once

// The running bundle.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Bundle {
  public:
    virtual ~Bundle() = default;
    virtual std::string bundlePath() = 0;
    virtual std::optional<std::string> bundleIdentifier() = 0;
    // A text entry of the information dictionary; none when missing or not text.
    virtual std::optional<std::string> infoString(std::string_view key) = 0;
};

}  // namespace platform
