#pragma once

// Local stream sockets as the control channel uses them. POSIX leaves out what each system
// spells its own way (the flags of a new descriptor, a write that must not raise SIGPIPE, the
// peer's credentials), so each platform implements this: platform/linux and platform/macos.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::posix {

// The process at the other end of a connected local socket, as it was when it connected.
struct Peer {
    std::int64_t pid = 0;
    std::uint32_t uid = 0;
};
std::optional<Peer> peerOf(int socketDescriptor);

// A new local stream socket, non-blocking and closed on exec; -1 with errno set when none.
int localStreamSocket();
// The next connection waiting on `listening`, non-blocking and closed on exec; -1 with errno.
int acceptConnection(int listening);
// `send` that never raises SIGPIPE: a peer that has gone away only makes it fail.
ssize_t sendQuietly(int socketDescriptor, const void* data, std::size_t size);

}  // namespace platform::posix
