// The control channel's sockets on macOS: descriptor flags set with fcntl after the fact (there
// are no flags for socket or accept), SO_NOSIGPIPE on the socket in place of a flag on each
// send, and the peer's user from getpeereid, its pid from LOCAL_PEERPID.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/apple/System.h"
#include "platform/posix/LocalSockets.h"

namespace platform::posix {

namespace {

// Non-blocking, closed on exec and quiet on a broken pipe; closes `fd` when one cannot be set.
int prepared(int fd) {
    if (fd < 0) return -1;
    const int on = 1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<Peer> peerOf(int socketDescriptor) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(socketDescriptor, &uid, &gid) != 0) return std::nullopt;
    pid_t pid = 0;
    socklen_t size = sizeof pid;
    if (::getsockopt(socketDescriptor, SOL_LOCAL, LOCAL_PEERPID, &pid, &size) != 0 ||
        size != sizeof pid) {
        return std::nullopt;
    }
    return Peer{pid, uid};
}

int localStreamSocket() {
    return prepared(::socket(AF_UNIX, SOCK_STREAM, 0));
}

int acceptConnection(int listening) {
    return prepared(::accept(listening, nullptr, nullptr));
}

ssize_t sendQuietly(int socketDescriptor, const void* data, std::size_t size) {
    return ::send(socketDescriptor, data, size, 0);
}

}  // namespace platform::posix
