#pragma once

// Stand-ins that keep their state in the session file, so that every running copy of the
// program sees one global preference, one set of running utilities and the same notifications.
// Changes made by other processes arrive through `deliver`, which whoever watches the file calls
// with the state it read.

#include <map>
#include <string>
#include <string_view>

#include "platform/GlobalPreferences.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/Value.h"
#include "platform/Workspace.h"
#include "platform/session/SessionState.h"

namespace platform::session {

// The preferences domain shared by all applications: only the natural-scrolling key lives
// there on this machine.
class SessionGlobalPreferences final : public GlobalPreferences {
  public:
    explicit SessionGlobalPreferences(SessionStore& store)
        : store_(store), natural_(store.load().naturalScrolling) {}
    void synchronize() override { natural_ = store_.load().naturalScrolling; }
    std::optional<Value> copyValue(std::string_view key) override;

  private:
    SessionStore& store_;
    std::optional<bool> natural_;
};

// Distributed notifications: a post counts up the name's entry in the file; every process,
// the poster included, delivers it once it sees the count move.
class SessionNotificationCenter final : public NotificationCenter {
  public:
    explicit SessionNotificationCenter(SessionStore& store)
        : store_(store), seen_(store.load().posted) {}
    Subscription addObserver(std::string_view name, std::function<void()> block) override;
    void post(std::string_view name);
    void deliver(const SessionState& state);

  private:
    SessionStore& store_;
    std::map<std::string, std::uint64_t, std::less<>> seen_;
    std::map<std::string, Signal, std::less<>> signals_;
};

// The conflicting utilities a person starts and quits in the stand-in session.
namespace utilities {
// A utility with `name` as its display name (none when absent).
RunningApp launch(SessionStore& store, const std::string& bundleIdentifier,
                  std::optional<std::string> name = std::nullopt, bool refusesToQuit = false);
// False when no such utility runs.
bool quit(SessionStore& store, std::int64_t pid);
std::vector<RunningApp> running(const SessionState& state);
}  // namespace utilities

}  // namespace platform::session
