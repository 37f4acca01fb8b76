#include "platform/qt/StandinSession.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/standin/Devices.h"

namespace platform::qt {

namespace {

QString folderOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).path();
}
}  // namespace

bool SessionAccessibility::isProcessTrusted() {
    return session_.decisions().decision(session_.bundleIdentifier()) == true;
}

bool SessionAccessibility::isProcessTrustedWithOptions(bool prompt) {
    const bool trusted = isProcessTrusted();
    if (prompt && !trusted) {
        session_.store().update([](standin::SessionState& s) { ++s.prompts; });
        session_.reload();
    }
    return trusted;
}

StandinSession::StandinSession(const std::string& statePath, const std::string& accessibilityPath,
                               std::string bundleIdentifier)
    : store_(statePath),
      decisions_(accessibilityPath),
      bundleIdentifier_(std::move(bundleIdentifier)),
      state_(store_.load()),
      trusted_(readTrust()) {
    eventTap.failCreation = state_.tapCreationFails;
    for (const standin::StandinDevice& device : standin::allDevices) {
        standin::addToRegistry(registry, device);
    }
    // The folders must exist to be watched; the files themselves may come later.
    QDir().mkpath(folderOf(statePath));
    QDir().mkpath(folderOf(accessibilityPath));
    watch();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        reload();
        watch();  // a replaced file is no longer watched
    });
}

bool StandinSession::readTrust() const {
    return decisions_.decision(bundleIdentifier_) == true;
}

void StandinSession::watch() {
    for (const std::string& path : {store_.path(), decisions_.path()}) {
        const QString file = QString::fromStdString(path);
        const QString folder = folderOf(path);
        if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
        if (QFileInfo::exists(file) && !watcher_.files().contains(file)) watcher_.addPath(file);
    }
}

void StandinSession::reload() {
    standin::SessionState now = store_.load();
    const bool trusted = readTrust();
    if (now == state_ && trusted == trusted_) return;
    state_ = std::move(now);
    trusted_ = trusted;
    eventTap.failCreation = state_.tapCreationFails;
    distributedCenter.deliver(state_);
    changed.emit();
}

void StandinSession::setTrusted(bool trusted) {
    decisions_.set(bundleIdentifier_, trusted);
    reload();
}

void StandinSession::setNaturalScrolling(std::optional<bool> natural) {
    store_.update([natural](standin::SessionState& s) { s.naturalScrolling = natural; });
    distributedCenter.post(GlobalPreferences::naturalScrollingChanged);
    reload();
}

RunningApp StandinSession::launchUtility(const std::string& bundleIdentifier,
                                         std::optional<std::string> name, bool refusesToQuit) {
    RunningApp app =
        standin::utilities::launch(store_, bundleIdentifier, std::move(name), refusesToQuit);
    reload();
    return app;
}

void StandinSession::quitUtility(std::int64_t pid) {
    standin::utilities::quit(store_, pid);
    reload();
}

bool StandinSession::requestUtilityQuit(std::int64_t pid) {
    const auto& running = state_.utilities;
    const auto it =
        std::find_if(running.begin(), running.end(), [pid](const auto& u) { return u.pid == pid; });
    if (it == running.end() || it->refusesToQuit) return false;
    quitUtility(pid);
    return true;
}

void StandinSession::disableTap(std::uint32_t reason) {
    eventTap.disable(reason);
    changed.emit();
}

void StandinSession::setTapCreationFails(bool fails) {
    store_.update([fails](standin::SessionState& s) { s.tapCreationFails = fails; });
    reload();
}

void StandinSession::openAccessibilitySettings() {
    store_.update([](standin::SessionState& s) { ++s.settingsOpened; });
    reload();
}

void StandinSession::setWindowOpen(bool open) {
    store_.update([open](standin::SessionState& s) { s.windowOpen = open; });
    reload();
}

}  // namespace platform::qt
