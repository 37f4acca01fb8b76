/*
 * Linux calls for non-blocking, close-on-exec local stream sockets, plus the kernel's answer on
 * who is at the other end.
 */
#include <sys/socket.h>

#include "platform/posix/LocalSockets.h"

namespace platform::posix {

std::optional<Peer> peerOf(int socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return Peer{credentials.pid, credentials.uid};
}

int localStreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// An accepted socket does not inherit O_NONBLOCK from the listening one on Linux, so both flags
// are given again here.
int acceptConnection(int listening) {
    return ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

ssize_t sendQuietly(int socketDescriptor, const void* data, std::size_t size) {
    return ::send(socketDescriptor, data, size, MSG_NOSIGNAL);
}

}  // namespace platform::posix
