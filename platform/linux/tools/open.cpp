// Stand-in for macOS's open, for application bundles: `open BUNDLE...` starts each bundle's
// executable (Contents/MacOS/ and its CFBundleExecutable, or the one file there) with no
// arguments, in its own session, and returns once it has started, as macOS launches an
// application apart from whoever asked. Exit status 0 when every bundle started, 1 otherwise.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/BundleExecutable.h"
#include "platform/linux/tools/ToolSupport.h"

extern char** environ;

namespace {

// 0 once the executable runs, else why it did not start.
int startDetached(const std::string& executable) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The redirection is ours, not the program's.
        if (!std::string(*e).starts_with("FLIPWRIGHT_")) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = executable;
    char* argv[] = {path.data(), nullptr};

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
    const pid_t child = fork();
    if (child < 0) return errno;
    if (child == 0) {
        close(pipeFds[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        execve(argv[0], argv, envp.data());
        const int error = errno;
        (void)!write(pipeFds[1], &error, sizeof error);
        _exit(127);
    }
    close(pipeFds[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(pipeFds[0]);
    if (got != sizeof error) error = 0;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!error && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) error = EAGAIN;
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("Usage: open BUNDLE [BUNDLE ...]\n", stderr);
        return 1;
    }
    int status = 0;
    for (int at = 1; at < argc; ++at) {
        const std::string bundle = tools::mapped(argv[at]);
        if (access(bundle.c_str(), F_OK) != 0) {
            std::fprintf(stderr, "The file %s does not exist.\n", argv[at]);
            status = 1;
            continue;
        }
        const auto executable = platform::native::bundleExecutable(bundle);
        if (!executable) {
            std::fprintf(stderr, "The application %s cannot be opened.\n", argv[at]);
            status = 1;
            continue;
        }
        if (const int error = startDetached(*executable)) {
            std::fprintf(stderr, "The application %s cannot be opened: %s\n", argv[at],
                         std::strerror(error));
            status = 1;
        }
    }
    return status;
}
