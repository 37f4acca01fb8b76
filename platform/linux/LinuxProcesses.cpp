#include "platform/linux/LinuxProcesses.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform::native {

namespace {

// Variables through which the stand-in tools can be redirected; never inherited from whoever
// started the program.
constexpr const char* toolVariables[] = {"FLIPWRIGHT_ROOT=", "FLIPWRIGHT_ACCESSIBILITY_STORE="};

// The shell command lines the program runs that name macOS tools, each with its Linux form. The
// Linux form is fixed text too: the tools it needs come after the caller's arguments, so the shell
// sees their paths only as positional parameters and never as command text.
struct ShellCommand {
    const char* text;
    const char* linuxText;
    std::vector<const char*> tools;
};

const std::vector<ShellCommand>& shellCommands() {
    // The relaunch: $0 is the bundle, $1 our opener.
    static const std::vector<ShellCommand> commands = {
        {"sleep 1; /usr/bin/open \"$0\"", "sleep 1; \"$1\" \"$0\"", {"/usr/bin/open"}},
    };
    return commands;
}

// Everything the child needs is built before fork: after it only async-signal-safe calls run.
struct Prepared {
    std::vector<std::string> strings;
    std::vector<char*> argv;
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
};

[[noreturn]] void execChild(const Prepared& p, int errorPipe) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    // No descriptor of this process (its sockets, its files) leaks into the tool.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    execve(p.argv[0], p.argv.data(), p.envp.data());
    const int error = errno;
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

}  // namespace

LinuxProcesses::LinuxProcesses(std::string toolDirectory,
                               std::vector<std::pair<std::string, std::string>> environment)
    : environment_(std::move(environment)) {
    for (const char* tool : {"xattr", "tccutil", "open"}) {
        tools_[std::string("/usr/bin/") + tool] = toolDirectory + "/flipwright-" + tool;
    }
}

std::string LinuxProcesses::defaultToolDirectory() {
    return FLIPWRIGHT_TOOL_DIR;
}

std::pair<std::string, std::vector<std::string>> LinuxProcesses::resolve(
    const std::string& executable, const std::vector<std::string>& arguments) const {
    if (const auto it = tools_.find(executable); it != tools_.end()) {
        return {it->second, arguments};
    }
    if (executable == "/bin/sh" && arguments.size() >= 3 && arguments[0] == "-c") {
        // Only a whole command text the program knows is translated; the caller's own arguments
        // ($0 onwards) are kept exactly, the tools appended after them.
        for (const ShellCommand& command : shellCommands()) {
            if (arguments[1] != command.text || arguments.size() != 3) continue;
            std::vector<std::string> resolved = {"-c", command.linuxText, arguments[2]};
            for (const char* tool : command.tools)
                resolved.push_back(tools_.at(tool));
            return {executable, resolved};
        }
    }
    return {executable, arguments};
}

std::optional<Error> LinuxProcesses::launchAndWait(const std::string& executable,
                                                   const std::vector<std::string>& arguments) {
    return start(executable, arguments, true);
}

std::optional<Error> LinuxProcesses::launchDetached(const std::string& executable,
                                                    const std::vector<std::string>& arguments) {
    return start(executable, arguments, false);
}

std::optional<Error> LinuxProcesses::start(const std::string& executable,
                                           const std::vector<std::string>& arguments, bool wait) {
    const auto [path, args] = resolve(executable, arguments);

    Prepared p;
    p.strings.push_back(path);
    p.strings.insert(p.strings.end(), args.begin(), args.end());
    for (std::string& s : p.strings)
        p.argv.push_back(s.data());
    p.argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool ours = false;
        for (const char* name : toolVariables)
            ours = ours || entry.starts_with(name);
        if (!ours) p.envStrings.push_back(entry);
    }
    for (const auto& [name, value] : environment_)
        p.envStrings.push_back(name + "=" + value);
    for (std::string& s : p.envStrings)
        p.envp.push_back(s.data());
    p.envp.push_back(nullptr);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return Error{"\"" + executable + "\" couldn't be started. " + std::strerror(errno) + "."};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        if (!wait) {
            // A grandchild in its own session outlives this process and is nobody's zombie.
            setsid();
            const pid_t detached = fork();
            if (detached != 0) _exit(detached < 0 ? 1 : 0);
            const int devNull = open("/dev/null", O_RDONLY);
            if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        }
        execChild(p, errorPipe[1]);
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
        // Waited for: the tool itself; detached: only the go-between, which exits at once.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!wait && !error && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) error = EAGAIN;
    }
    close(errorPipe[0]);
    if (error)
        return Error{"\"" + executable + "\" couldn't be started. " + std::strerror(error) + "."};
    return std::nullopt;
}

}  // namespace platform::native
