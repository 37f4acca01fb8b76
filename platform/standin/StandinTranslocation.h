#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Translocation.h"

namespace platform::standin {

// Knows the real location of the translocated copies it is told about.
class StandinTranslocation final : public Translocation {
  public:
    std::optional<std::string> originalPath(const std::string& translocatedBundlePath) override {
        ++lookups;
        if (translocatedBundlePath.find(pathMarker) == std::string::npos) return {};
        const auto it = originals.find(translocatedBundlePath);
        if (it == originals.end()) return std::nullopt;
        return it->second;
    }

    // Controls: translocated bundle path to real location.
    std::map<std::string, std::string> originals;
    int lookups = 0;
};

}  // namespace platform::standin
