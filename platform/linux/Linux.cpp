#include "platform/linux/Linux.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform::os {

double BootClock::systemUptime() {
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool isPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

namespace {

// Makes `path` unless it exists; true when it then is a private directory of ours. Two copies
// racing here agree: only one mkdir succeeds and the other finds its folder.
bool privateSubdirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateDirectory(path);
}

// Names others may have taken in the shared folder before us are passed over, up to this many.
constexpr int sharedCandidates = 1000;

}  // namespace

std::optional<std::string> privateRuntimeDirectory(const char* xdgRuntimeDirectory,
                                                   const std::string& sharedTemporary) {
    if (xdgRuntimeDirectory != nullptr && xdgRuntimeDirectory[0] == '/') {
        // Whoever may write to the runtime folder could swap our folder inside it.
        struct stat st {};
        if (::stat(xdgRuntimeDirectory, &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::getuid() && (st.st_mode & 022) == 0) {
            const std::string path = std::string(xdgRuntimeDirectory) + "/flipwright";
            if (privateSubdirectory(path)) return path;
        }
    }
    const std::string base = sharedTemporary + "/flipwright-" + std::to_string(::getuid());
    for (int i = 0; i < sharedCandidates; ++i) {
        const std::string path = i == 0 ? base : base + "-" + std::to_string(i);
        if (privateSubdirectory(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> privateRuntimeDirectory() {
    return privateRuntimeDirectory(std::getenv("XDG_RUNTIME_DIR"), "/tmp");
}

std::optional<std::uint64_t> processStartTime(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    // The command name is in parentheses and may itself hold spaces and parentheses.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // After the name: state is field 3, start time field 22. A zombie has ended; only its
    // parent has not collected it yet.
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return std::nullopt;
        if (i == 3 && (field == "Z" || field == "X")) return std::nullopt;
    }
    try {
        return std::stoull(field);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<Peer> peerOf(int socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return Peer{credentials.pid, credentials.uid};
}

std::optional<int> processEndDescriptor(std::int64_t pid) {
#ifdef SYS_pidfd_open
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u);
    if (fd < 0) return std::nullopt;
    return static_cast<int>(fd);  // close-on-exec, as every pidfd is
#else
    (void)pid;
    return std::nullopt;
#endif
}

}  // namespace platform::os
