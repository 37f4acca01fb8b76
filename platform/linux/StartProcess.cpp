#include "platform/linux/StartProcess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform::linux {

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

}  // namespace platform::linux
