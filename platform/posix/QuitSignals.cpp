#include "platform/posix/QuitSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace platform::posix {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only this is safe in a signal handler; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// macOS has no flags for socketpair: close-on-exec and non-blocking are set after, which is
// safe as this runs at start, before any thread could start a process. Non-blocking, a flood
// of signals never stalls the handler on a full buffer.
bool prepare(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && flags >= 0 &&
           ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

std::optional<int> quitSignalDescriptor() {
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return std::nullopt;
    }
    if (!prepare(signalPipe[0]) || !prepare(signalPipe[1])) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
        return std::nullopt;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return signalPipe[0];
}

void takeQuitSignal(int descriptor) {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(descriptor, &byte, 1);
}

}  // namespace platform::posix
