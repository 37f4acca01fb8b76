#pragma once

// The stand-in session's Mac-wide state: what macOS keeps for the whole user session and this
// machine lacks (the Accessibility decisions have their own store, shared with the reset tool).
// Every running copy of the program shares it through one small file, so it survives restarts and
// relaunches as the real services' state would.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::standin {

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
    // flipwright-standin/session.state in the user's configuration folder (see xdgFolder).
    static std::string defaultPath();

    const std::string& path() const { return path_; }
    // A file that cannot be read reads as a new user's state (see StateFile).
    SessionState load() const;
    // Returns the state as written; unchanged (and unwritten) when the file cannot be written,
    // and a new user's state, unwritten, when the file is there but cannot be read.
    SessionState update(const std::function<void(SessionState&)>& change);

  private:
    std::string path_;
};

}  // namespace platform::standin
