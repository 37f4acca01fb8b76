#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Bundle.h"

namespace platform::macos {

// The main bundle.
class MacBundle final : public Bundle {
  public:
    std::string bundlePath() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> infoString(std::string_view key) override;
};

}  // namespace platform::macos
