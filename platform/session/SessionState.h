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

#include "platform/Workspace.h"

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
    // The utilities as the workspace lists them among the running applications.
    std::vector<RunningApp> runningUtilities() const;

    // Lines the session never understood are dropped, and so are repeated utility records; a
    // damaged file reads as what it still holds, a missing one as a new user's state.
    static SessionState parse(std::string_view text);
    std::string serialize() const;
    bool operator==(const SessionState&) const = default;
};

}  // namespace platform::session
