/*
 * Keeps preferences, notifications and running utilities as plain data in a session state. Posting
 * a notification only raises its counter in the store; observers run later, when deliver() is
 * given a state and finds counters that differ from those it last saw. Utilities are entries in
 * the same state, added and removed through the store's update().
 */
#include "platform/standin/SessionServices.h"

#include <algorithm>

namespace platform::standin {

std::optional<Value> SessionGlobalPreferences::copyValue(std::string_view key) {
    // An unset preference and an unknown key both give nullopt, so callers can't tell them apart.
    if (key != naturalScrollingKey || !natural_) return std::nullopt;
    return Value(*natural_);
}

Subscription SessionNotificationCenter::addObserver(std::string_view name,
                                                    std::function<void()> block) {
    auto it = signals_.find(name);
    if (it == signals_.end()) it = signals_.try_emplace(std::string(name)).first;
    return it->second.subscribe(std::move(block));
}

void SessionNotificationCenter::post(std::string_view name) {
    store_.update([name](SessionState& s) {
        auto it = s.posted.find(name);
        if (it == s.posted.end()) it = s.posted.try_emplace(std::string(name), 0).first;
        ++it->second;
    });
}

void SessionNotificationCenter::deliver(const SessionState& state) {
    std::vector<std::string> due;
    for (const auto& [name, count] : state.posted) {
        auto seen = seen_.find(name);
        if (seen == seen_.end() || seen->second != count) due.push_back(name);
    }
    // Noted before observers run, so a nested deliver() of the same state finds nothing new. A
    // counter that went from 2 to 5 emits once.
    seen_ = state.posted;
    for (const std::string& name : due) {
        if (auto it = signals_.find(name); it != signals_.end()) it->second.emit();
    }
}

namespace utilities {

RunningApp launch(SessionStore& store, const std::string& bundleIdentifier,
                  std::optional<std::string> name, bool refusesToQuit) {
    std::int64_t pid = 0;
    store.update([&](SessionState& s) {
        // The returned app then has pid 0 and the state stays unchanged.
        if (s.nextPid > SessionState::lastUtilityPid) return;  // no pid left: none launched
        pid = s.nextPid++;
        s.utilities.push_back({pid, bundleIdentifier, name, refusesToQuit});
    });
    return RunningApp{pid, bundleIdentifier, name, std::nullopt};
}

bool quit(SessionStore& store, std::int64_t pid) {
    bool found = false;
    store.update([&](SessionState& s) {
        found = std::erase_if(s.utilities, [pid](const auto& u) { return u.pid == pid; }) > 0;
    });
    return found;
}

std::vector<RunningApp> running(const SessionState& state) {
    std::vector<RunningApp> apps;
    for (const SessionState::Utility& u : state.utilities) {
        apps.push_back(RunningApp{u.pid, u.bundleIdentifier, u.name, std::nullopt});
    }
    return apps;
}

}  // namespace utilities

}  // namespace platform::standin
