#pragma once

// The macOS services that exist only as Objective-C classes. Plain C++ here; the bodies are in
// the .mm files beside.

#include <optional>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/LoginItems.h"
#include "platform/Observable.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"
#include "platform/Value.h"
#include "platform/Workspace.h"

namespace platform::macos {

// The application's user defaults: the standard domain, named after the bundle identifier,
// which Qt's native settings on this system use too.
class MacDefaults final : public UserDefaults {
  public:
    MacDefaults();
    // A named suite in place of the standard domain, for tests that must leave it alone.
    explicit MacDefaults(const std::string& suiteName);
    ~MacDefaults() override;
    MacDefaults(const MacDefaults&) = delete;
    MacDefaults& operator=(const MacDefaults&) = delete;

    void registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) override;
    std::optional<Value> objectForKey(std::string_view key) override;
    void setBool(std::string_view key, bool value) override;

  private:
    void* defaults_;  // the NSUserDefaults, retained
};

// The main application's login item with the service manager.
class MacLoginItems final : public LoginItems {
  public:
    LoginItemStatus status() override;
    std::optional<Error> registerApp() override;
    std::optional<Error> unregisterApp() override;
};

// The shared workspace. Its notifications are delivered on the main queue.
class MacWorkspace final : public Workspace {
  public:
    std::vector<RunningApp> runningApplications() override;
    bool terminate(const RunningApp& app) override;
    Subscription onDidLaunch(std::function<void()> block) override;
    Subscription onDidTerminate(std::function<void()> block) override;
    bool openURL(const std::string& url) override;
    std::int64_t currentProcessIdentifier() override;
};

class MacFiles final : public Files {
  public:
    std::string homeDirectory() override;
    bool isWritableFileAtPath(const std::string& path) override;
    std::optional<Error> createDirectory(const std::string& path,
                                         bool withIntermediateDirectories) override;
    bool fileExists(const std::string& path) override;
    std::optional<std::string> resolvedPath(const std::string& path) override;
    bool isSameItem(const std::string& a, const std::string& b) override;
    std::optional<Error> trashItem(const std::string& path) override;
    std::optional<Error> copyItem(const std::string& from, const std::string& to) override;
};

// The main bundle.
class MacBundle final : public Bundle {
  public:
    std::string bundlePath() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> infoString(std::string_view key) override;
};

class MacClock final : public Clock {
  public:
    double systemUptime() override;
};

// The displays, turned into the top-left, y-down space of `platform::Screens`: the system puts
// the origin at the bottom left of the primary display with y upwards.
class MacScreens final : public Screens {
  public:
    Point mouseLocation() override;
    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;
};

}  // namespace platform::macos
