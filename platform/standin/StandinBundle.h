#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bundle.h"
#include "platform/Product.h"

namespace platform::standin {

class StandinBundle final : public Bundle {
  public:
    std::string bundlePath() override { return path; }
    std::optional<std::string> bundleIdentifier() override { return identifier; }
    std::optional<std::string> infoString(std::string_view key) override;

    std::string path = "/Applications/Flipwright.app";
    std::optional<std::string> identifier = std::string(platform::bundleIdentifier);
    std::map<std::string, std::string, std::less<>> info{{"CFBundleShortVersionString", "1.0.0"}};
};

}  // namespace platform::standin
