#include "platform/standin/SessionState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <set>

#include "platform/StateFile.h"
#include "platform/UserFiles.h"

namespace platform::standin {

namespace {

template <class N>
std::optional<N> number(std::string_view text) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits "a b" at the first space.
std::pair<std::string_view, std::string_view> words(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

class FileLock {
  public:
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

SessionState SessionState::parse(std::string_view text) {
    SessionState state;
    std::set<std::int64_t> listed;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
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
        }
    }
    for (const Utility& u : state.utilities) {
        if (u.pid >= state.nextPid) state.nextPid = u.pid + 1;
    }
    return state;
}

std::string SessionState::serialize() const {
    std::string out =
        "# Stand-in session of Flipwright: the state macOS would keep for this user.\n";
    const auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append("=").append(value).append("\n");
    };
    line("windowOpen", windowOpen ? "1" : "0");
    line("tapCreationFails", tapCreationFails ? "1" : "0");
    line("naturalScrolling", naturalScrolling ? (*naturalScrolling ? "1" : "0") : "absent");
    line("nextPid", std::to_string(nextPid));
    line("prompts", std::to_string(prompts));
    line("settingsOpened", std::to_string(settingsOpened));
    for (const Utility& u : utilities) {
        // Identifiers come from a person typing them; a line break would split the record.
        if (u.bundleIdentifier.find('\n') != std::string::npos) continue;
        const std::string pid = std::to_string(u.pid);
        line("utility", pid + ' ' + u.bundleIdentifier);
        if (u.name && u.name->find('\n') == std::string::npos)
            line("utilityName", pid + ' ' + *u.name);
        if (u.refusesToQuit) line("utilityRefuses", pid + " 1");
    }
    for (const auto& [name, count] : posted)
        line("posted", name + ' ' + std::to_string(count));
    return out;
}

std::string SessionStore::defaultPath() {
    return xdgFolder(XdgFolder::config) + "/flipwright-standin/session.state";
}

SessionState SessionStore::load() const {
    return SessionState::parse(StateFile::read(path_).text);
}

SessionState SessionStore::update(const std::function<void(SessionState&)>& change) {
    const std::size_t slash = path_.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && makeFolders(path_.substr(0, slash), 0700) != 0)
        return load();
    const FileLock lock(path_ + ".lock");
    if (!lock.held()) return load();

    const StateFile file = StateFile::read(path_);
    if (file.status == StateFile::Status::refused) return {};
    SessionState state = SessionState::parse(file.text);
    const SessionState before = state;
    change(state);
    if (state == before) return state;

    if (writeAtomically(path_, state.serialize()) != 0) return before;
    return state;
}

}  // namespace platform::standin
