#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where a bundle that the system runs from a translocated copy really lives.
class Translocation {
  public:
    // Part of the path of a bundle that macOS runs from a translocated, read-only copy.
    static constexpr std::string_view pathMarker = "/AppTranslocation/";

    virtual ~Translocation() = default;
    // None when the system service is not available or gives no answer.
    virtual std::optional<std::string> originalPath(const std::string& translocatedBundlePath) = 0;
};

}  // namespace platform
