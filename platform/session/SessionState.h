#pragma once

// The stand-in session's Mac-wide state: what macOS keeps for the whole user session and this
// machine lacks, the Accessibility decisions included. Every running copy of the program and the
// stand-in tools (the permission reset) share it through one small file, so it survives restarts
// and relaunches as the real services' state would.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::session {

struct SessionState {
    struct Utility {
        std::int64_t pid = 0;
        std::string bundleIdentifier;
        std::optional<std::string> name;  // the display name; some applications have none
        bool refusesToQuit = false;       // ignores polite quit requests
        bool operator==(const Utility&) const = default;
    };

    // Pids handed to stand-in utilities lie above any Linux pid, so they never name a process;
    // a record outside the range is dropped, so the next pid is always one more than any listed.
    static constexpr std::int64_t firstUtilityPid = 10'000'000;
    static constexpr std::int64_t lastUtilityPid = std::numeric_limits<std::int64_t>::max() - 1;

    std::optional<bool> naturalScrolling;  // the global preference; absent for a new user
    std::vector<Utility> utilities;        // running stand-in utilities, in launch order
    std::int64_t nextPid = firstUtilityPid;
    std::uint64_t prompts = 0;         // Accessibility prompts asked for so far
    std::uint64_t settingsOpened = 0;  // times the Accessibility settings were opened
    bool windowOpen = false;           // a session window is open: a copy started now opens one too
    // The system refuses to create event taps although access is granted; every copy, the one a
    // relaunch brings included, sees it until a person turns it off.
    bool tapCreationFails = false;
    std::map<std::string, std::uint64_t, std::less<>> posted;  // notification name -> count
    // What the user allowed (true) or denied the Accessibility service, per bundle identifier.
    std::map<std::string, bool, std::less<>> accessibility;

    // The decision for `identifier`; none when the user was never asked.
    std::optional<bool> decision(std::string_view identifier) const;

    // Lines the session never understood are dropped, and so are repeated utility records; a
    // damaged file reads as what it still holds, a missing one as a new user's state.
    static SessionState parse(std::string_view text);
    std::string serialize() const;
    bool operator==(const SessionState&) const = default;
};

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

  private:
    std::string path_;
};

}  // namespace platform::session
