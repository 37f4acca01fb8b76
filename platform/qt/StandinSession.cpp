#include "platform/qt/StandinSession.h"

#include <QDir>
#include <QFileInfo>

#include "platform/standin/Devices.h"

namespace platform::qt {

namespace {
constexpr std::string_view naturalChanged = "SwipeScrollDirectionDidChangeNotification";
}

StandinSession::StandinSession(const std::string& statePath)
    : store_(statePath), state_(store_.load()) {
    for (const standin::StandinDevice& device : standin::allDevices) {
        standin::addToRegistry(registry, device);
    }
    // The folder must exist to be watched; the file itself may come later.
    QDir().mkpath(QFileInfo(QString::fromStdString(statePath)).path());
    watch();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        reload();
        watch();  // a replaced file is no longer watched
    });
}

void StandinSession::watch() {
    const QString file = QString::fromStdString(store_.path());
    const QString folder = QFileInfo(file).path();
    if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
    if (QFileInfo::exists(file) && !watcher_.files().contains(file)) watcher_.addPath(file);
}

void StandinSession::reload() {
    standin::SessionState now = store_.load();
    if (now == state_) return;
    state_ = std::move(now);
    distributedCenter.deliver(state_);
    changed.emit();
}

void StandinSession::setTrusted(bool trusted) {
    store_.update([trusted](standin::SessionState& s) { s.trusted = trusted; });
    reload();
}

void StandinSession::setNaturalScrolling(std::optional<bool> natural) {
    store_.update([natural](standin::SessionState& s) { s.naturalScrolling = natural; });
    distributedCenter.post(naturalChanged);
    reload();
}

RunningApp StandinSession::launchUtility(const std::string& bundleIdentifier) {
    RunningApp app = standin::utilities::launch(store_, bundleIdentifier);
    reload();
    return app;
}

void StandinSession::quitUtility(std::int64_t pid) {
    standin::utilities::quit(store_, pid);
    reload();
}

void StandinSession::openAccessibilitySettings() {
    store_.update([](standin::SessionState& s) { ++s.settingsOpened; });
    reload();
}

}  // namespace platform::qt
