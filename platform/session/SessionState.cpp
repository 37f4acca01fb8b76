#include "platform/session/SessionState.h"

#include <set>

#include "platform/posix/KeyValues.h"

namespace platform::session {

namespace {

using posix::keyvalues::line;
using posix::keyvalues::number;

// Splits "a b" at the first space.
std::pair<std::string_view, std::string_view> words(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

}  // namespace

SessionState SessionState::parse(std::string_view text) {
    SessionState state;
    std::set<std::int64_t> listed;
    posix::keyvalues::forEach(text, [&](std::string_view key, std::string_view value) {
        if (key == "windowOpen") {
            state.windowOpen = value == "1";
        } else if (key == "tapCreationFails") {
            state.tapCreationFails = value == "1";
        } else if (key == "naturalScrolling") {
            if (value == "1" || value == "0") state.naturalScrolling = value == "1";
        } else if (key == "nextPid") {
            if (auto n = number<std::int64_t>(value); n && *n >= firstUtilityPid)
                state.nextPid = *n;  // at most the largest value: a launch then hands out none
        } else if (key == "prompts") {
            state.prompts = number<std::uint64_t>(value).value_or(0);
        } else if (key == "settingsOpened") {
            state.settingsOpened = number<std::uint64_t>(value).value_or(0);
        } else if (key == "utility") {
            const auto [pid, id] = words(value);
            const auto n = number<std::int64_t>(pid);
            if (n && *n >= firstUtilityPid && *n <= lastUtilityPid && !id.empty() &&
                listed.insert(*n).second) {
                state.utilities.push_back({*n, std::string(id), {}, false});
            }
        } else if (key == "utilityName" || key == "utilityRefuses") {
            // Details of a utility listed above.
            const auto [pid, name] = words(value);
            const auto n = number<std::int64_t>(pid);
            for (Utility& u : state.utilities) {
                if (!n || u.pid != *n) continue;
                if (key == "utilityName")
                    u.name = std::string(name);
                else
                    u.refusesToQuit = true;
            }
        } else if (key == "posted") {
            const auto [name, count] = words(value);
            const auto n = number<std::uint64_t>(count);
            if (n && !name.empty()) state.posted[std::string(name)] = *n;
        } else if (key == "accessibility") {
            // "identifier allowed" or "identifier denied"; the identifier may hold spaces.
            const std::size_t space = value.rfind(' ');
            if (space == std::string_view::npos || space == 0) return;
            const std::string_view word = value.substr(space + 1);
            if (word == "allowed" || word == "denied")
                state.accessibility[std::string(value.substr(0, space))] = word == "allowed";
        }
    });
    for (const Utility& u : state.utilities) {
        if (u.pid >= state.nextPid) state.nextPid = u.pid + 1;
    }
    return state;
}

std::string SessionState::serialize() const {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    std::string out =
        "# Stand-in session of Flipwright: the state macOS would keep for this user.\n";
    out += line("windowOpen", flag(windowOpen));
    out += line("tapCreationFails", flag(tapCreationFails));
    out += line("naturalScrolling", naturalScrolling ? flag(*naturalScrolling) : "absent");
    out += line("nextPid", std::to_string(nextPid));
    out += line("prompts", std::to_string(prompts));
    out += line("settingsOpened", std::to_string(settingsOpened));
    for (const Utility& u : utilities) {
        // Identifiers come from a person typing them; a line break would split the record.
        const std::string pid = std::to_string(u.pid);
        const std::string record = line("utility", pid + ' ' + u.bundleIdentifier);
        if (record.empty()) continue;
        out += record;
        if (u.name) out += line("utilityName", pid + ' ' + *u.name);
        if (u.refusesToQuit) out += line("utilityRefuses", pid + " 1");
    }
    for (const auto& [name, count] : posted)
        out += line("posted", name + ' ' + std::to_string(count));
    for (const auto& [identifier, allowed] : accessibility)
        out += line("accessibility", identifier + (allowed ? " allowed" : " denied"));
    return out;
}

std::optional<bool> SessionState::decision(std::string_view identifier) const {
    const auto it = accessibility.find(identifier);
    if (it == accessibility.end()) return std::nullopt;
    return it->second;
}

std::vector<RunningApp> SessionState::runningUtilities() const {
    std::vector<RunningApp> apps;
    for (const Utility& u : utilities) {
        apps.push_back(RunningApp{u.pid, u.bundleIdentifier, u.name, std::nullopt});
    }
    return apps;
}

}  // namespace platform::session
