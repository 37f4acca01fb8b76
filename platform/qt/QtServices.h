#pragma once

// Services Qt gives on Linux and macOS alike.

#include <QObject>
#include <QSettings>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"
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

// Timers and delayed blocks on Qt's event loop of the main thread.
class EventLoopRunLoop final : public RunLoop {
  public:
    std::shared_ptr<Timer> scheduleRepeating(double seconds,
                                             std::function<void(Timer&)> block) override;
    void dispatchAfter(double seconds, std::function<void()> block) override;

  private:
    // The run loop keeps each timer until it is invalidated.
    std::vector<std::shared_ptr<Timer>> timers_;
};

// The Qt application object. `terminate` ends the event loop in order; it works before the
// loop has started too, since the request waits in the loop's queue.
class QtApplication final : public Application {
  public:
    explicit QtApplication(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
    void terminate() override;
    void activateIgnoringOtherApps() override;
    std::vector<std::string> arguments() override { return arguments_; }

    // SIGTERM and SIGINT, the ordinary quit requests on this system, end the program in the
    // same orderly way as `terminate`.
    static void terminateOnSignals();

  private:
    std::vector<std::string> arguments_;
};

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
