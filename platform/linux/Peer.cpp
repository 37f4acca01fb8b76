/*
 * Asks the kernel for the credentials it holds for a connected local socket, and gives none unless
 * the full structure comes back.
 */
#include "platform/linux/Peer.h"

#include <sys/socket.h>

namespace platform::linux {

std::optional<Peer> peerOf(int socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return Peer{credentials.pid, credentials.uid};
}

}  // namespace platform::linux
