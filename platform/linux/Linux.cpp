#include "platform/linux/Linux.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/UserFiles.h"

extern char** environ;

namespace platform::linux {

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
    const std::optional<std::string> stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return std::nullopt;
    // The command name is in parentheses and may itself hold spaces and parentheses.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::string_view fields = std::string_view(*stat).substr(close + 1);
    std::string_view field;
    // After the name: state is field 3, start time field 22. A zombie has ended; only its
    // parent has not collected it yet.
    for (int i = 3; i <= 22; ++i) {
        const std::size_t start = fields.find_first_not_of(" \n");
        if (start == std::string_view::npos) return std::nullopt;
        fields.remove_prefix(start);
        const std::size_t end = std::min(fields.find_first_of(" \n"), fields.size());
        field = fields.substr(0, end);
        fields.remove_prefix(end);
        if (i == 3 && (field == "Z" || field == "X")) return std::nullopt;
    }
    std::uint64_t ticks = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return ticks;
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

namespace {

// Runs in the child after fork, where only async-signal-safe calls may run.
[[noreturn]] void execChild(char* const* argv, char* const* envp, int errorPipe) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    // No descriptor of this process (its sockets, its files) leaks into the child.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    execve(argv[0], argv, envp);
    const int error = errno;
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int startProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, bool detached) {
    if (arguments.empty()) return EINVAL;
    // Everything the child needs is built before fork.
    std::vector<std::string> argvStrings = arguments, envStrings = environment;
    const std::vector<char*> argv = pointersTo(argvStrings);
    const std::vector<char*> envp = pointersTo(envStrings);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return errno;
    const pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        if (detached) {
            // A grandchild in its own session outlives this process and is nobody's zombie.
            setsid();
            const pid_t grandchild = fork();
            if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
            const int devNull = open("/dev/null", O_RDONLY);
            if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        }
        execChild(argv.data(), envp.data(), errorPipe[1]);
    }
    close(errorPipe[1]);
    int error = child < 0 ? errno : 0;
    if (child > 0) {
        // The pipe closes on a successful exec; an errno arrives when exec failed.
        ssize_t got;
        do {
            got = read(errorPipe[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        if (got != sizeof error) error = 0;
        // Waited for: the program itself; detached: only the go-between, which exits at once.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (detached && !error && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) error = EAGAIN;
    }
    close(errorPipe[0]);
    return error;
}

std::vector<std::string> environmentWithout(std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        bool dropped = false;
        for (const std::string_view prefix : prefixes)
            dropped = dropped || entry.starts_with(prefix);
        if (!dropped) kept.emplace_back(entry);
    }
    return kept;
}

}  // namespace platform::linux
