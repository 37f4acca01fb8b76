#pragma once

#include <QSettings>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "platform/UserDefaults.h"
#include "platform/Value.h"

namespace platform::qt {

// The application's user defaults in a settings file that outlives the process. Every write is
// flushed at once: nothing is saved at exit.
class SettingsDefaults final : public UserDefaults {
  public:
    explicit SettingsDefaults(const QString& filePath);
    // In the user's configuration folder, named after the bundle identifier.
    static QString defaultFilePath(const std::string& bundleIdentifier);

    void registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) override;
    std::optional<Value> objectForKey(std::string_view key) override;
    void setBool(std::string_view key, bool value) override;

  private:
    QSettings settings_;
    std::map<std::string, Value, std::less<>> registered_;
};

}  // namespace platform::qt
