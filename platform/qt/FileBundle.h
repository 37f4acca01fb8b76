#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bundle.h"

namespace platform::qt {

// The running bundle, read from the `<name>.app/Contents/MacOS/<executable>` layout.
class FileBundle final : public Bundle {
  public:
    // `executablePath` is the running program's absolute path.
    explicit FileBundle(const std::string& executablePath);

    std::string bundlePath() override { return bundlePath_; }
    std::optional<std::string> bundleIdentifier() override {
        return infoString("CFBundleIdentifier");
    }
    std::optional<std::string> infoString(std::string_view key) override;

    // The bundle directory of an executable inside one; else the executable's own folder, as
    // for a program that is not bundled.
    static std::string bundlePathFor(const std::string& executablePath);

  private:
    std::string bundlePath_;
    std::map<std::string, std::string, std::less<>> info_;
};

}  // namespace platform::qt
