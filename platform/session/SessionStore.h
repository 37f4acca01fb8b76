#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Workspace.h"
#include "platform/session/SessionState.h"

namespace platform::session {

// The state file. Every change is read, made and written under one lock that all processes
// take, and lands with a rename, so no reader ever sees half a file.
class SessionStore {
  public:
    explicit SessionStore(std::string path) : path_(std::move(path)) {}
    // $FLIPWRIGHT_SESSION_STATE when it is an absolute path (the program hands its own to the
    // stand-in tools so), else flipwright-standin/session.state in the user's configuration
    // folder (see xdgFolder).
    static constexpr std::string_view pathVariable = "FLIPWRIGHT_SESSION_STATE";
    static std::string defaultPath();

    const std::string& path() const { return path_; }
    // A file that cannot be read reads as a new user's state (see StateFile).
    SessionState load() const;
    // Returns the state as written; unchanged (and unwritten) when the file cannot be written,
    // and a new user's state, unwritten, when the file is there but cannot be read.
    SessionState update(const std::function<void(SessionState&)>& change);
    // The same, with none when the change could not be made: the file cannot be read, the folder
    // made or the file written.
    std::optional<SessionState> tryUpdate(const std::function<void(SessionState&)>& change);

    // The conflicting utilities a person starts and quits in the stand-in session. A utility
    // with `name` as its display name (none when absent); with every pid handed out, none is
    // launched and the pid is 0.
    RunningApp launchUtility(const std::string& bundleIdentifier,
                             std::optional<std::string> name = std::nullopt,
                             bool refusesToQuit = false);
    // False when no such utility runs.
    bool quitUtility(std::int64_t pid);

  private:
    std::string path_;
};

}  // namespace platform::session
