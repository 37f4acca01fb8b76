#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <optional>
#include <string>

#include "platform/Observable.h"
#include "platform/standin/SessionServices.h"
#include "platform/standin/SessionState.h"
#include "platform/standin/Standins.h"

namespace platform::qt {

// The running program's stand-ins for the services only macOS has: the session event tap with
// the stand-in devices, and the Mac-wide state of the session file, followed as any process
// changes it.
class StandinSession final : public QObject {
    Q_OBJECT
  public:
    explicit StandinSession(const std::string& statePath = standin::SessionStore::defaultPath());

    // The link System Settings opens its Accessibility pane with.
    static constexpr std::string_view accessibilitySettingsURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

    const standin::SessionState& state() const { return state_; }
    standin::SessionStore& store() { return store_; }

    // What a person does in the session window.
    void setTrusted(bool trusted);
    // Writes the global preference and sends its change notification.
    void setNaturalScrolling(std::optional<bool> natural);
    RunningApp launchUtility(const std::string& bundleIdentifier);
    void quitUtility(std::int64_t pid);
    void openAccessibilitySettings();

    // Reads the file again and passes on what changed; the watcher calls it too.
    void reload();
    // After every change of the state, by this process or another.
    Signal changed;

    standin::SessionAccessibility accessibility{store_};
    standin::StandinEventTap eventTap{accessibility};
    standin::StandinSenders senders;
    standin::StandinRegistry registry;
    standin::SessionGlobalPreferences globalPreferences{store_};
    standin::SessionNotificationCenter distributedCenter{store_};

  private:
    void watch();

    standin::SessionStore store_;
    standin::SessionState state_;
    QFileSystemWatcher watcher_;
};

}  // namespace platform::qt
