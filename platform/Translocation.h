#pragma once

#include <optional>
#include <string>

namespace platform {

// Where a bundle that the system runs from a translocated copy really lives.
class Translocation {
  public:
    virtual ~Translocation() = default;
    // None when the system service is not available or gives no answer.
    virtual std::optional<std::string> originalPath(const std::string& translocatedBundlePath) = 0;
};

}  // namespace platform
