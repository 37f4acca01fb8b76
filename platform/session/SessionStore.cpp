#include "platform/session/SessionStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/posix/StateFile.h"
#include "platform/posix/UserFiles.h"

namespace platform::session {

namespace {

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

std::string SessionStore::defaultPath() {
    if (const char* p = std::getenv(std::string(pathVariable).c_str()); p && p[0] == '/') return p;
    return posix::xdgFolder(posix::XdgFolder::config) + "/flipwright-standin/session.state";
}

SessionState SessionStore::load() const {
    return SessionState::parse(posix::StateFile::read(path_).text);
}

SessionState SessionStore::update(const std::function<void(SessionState&)>& change) {
    if (std::optional<SessionState> state = tryUpdate(change)) return std::move(*state);
    return load();
}

std::optional<SessionState> SessionStore::tryUpdate(
    const std::function<void(SessionState&)>& change) {
    const std::size_t slash = path_.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        posix::makeFolders(path_.substr(0, slash), 0700) != 0)
        return std::nullopt;
    const FileLock lock(path_ + ".lock");
    if (!lock.held()) return std::nullopt;

    const posix::StateFile file = posix::StateFile::read(path_);
    if (file.status == posix::StateFile::Status::refused) return std::nullopt;
    SessionState state = SessionState::parse(file.text);
    const SessionState before = state;
    change(state);
    if (state == before) return state;

    if (posix::writeAtomically(path_, state.serialize()) != 0) return std::nullopt;
    return state;
}

RunningApp SessionStore::launchUtility(const std::string& bundleIdentifier,
                                       std::optional<std::string> name, bool refusesToQuit) {
    std::int64_t pid = 0;
    update([&](SessionState& s) {
        if (s.nextPid > SessionState::lastUtilityPid) return;  // no pid left: none launched
        pid = s.nextPid++;
        s.utilities.push_back({pid, bundleIdentifier, name, refusesToQuit});
    });
    return RunningApp{pid, bundleIdentifier, name, std::nullopt};
}

bool SessionStore::quitUtility(std::int64_t pid) {
    bool found = false;
    update([&](SessionState& s) {
        found = std::erase_if(s.utilities, [pid](const auto& u) { return u.pid == pid; }) > 0;
    });
    return found;
}

}  // namespace platform::session
