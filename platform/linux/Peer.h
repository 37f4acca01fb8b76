#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux {

// The process at the other end of a connected local socket, as it was when it connected.
struct Peer {
    std::int64_t pid = 0;
    std::uint32_t uid = 0;
};
std::optional<Peer> peerOf(int socketDescriptor);

}  // namespace platform::linux
