#include "platform/macos/MacProcesses.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace platform::macos {

namespace {

std::optional<Error> spawn(const std::string& executable, const std::vector<std::string>& arguments,
                           pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int status =
        posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        return Error{"\"" + executable + "\" couldn't be started. " + std::strerror(status) + "."};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Error> MacProcesses::launchAndWait(const std::string& executable,
                                                 const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    if (std::optional<Error> error = spawn(executable, arguments, pid)) return error;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

std::optional<Error> MacProcesses::launchDetached(const std::string& executable,
                                                  const std::vector<std::string>& arguments) {
    // The child is reaped by the system once this process ends; the relaunch shell outlives us.
    pid_t pid = 0;
    return spawn(executable, arguments, pid);
}

}  // namespace platform::macos
