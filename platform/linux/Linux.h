#pragma once

// Small real Linux services and helpers of the running program.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace platform::os {

// Seconds since boot, suspended time included, from the monotonic boot clock.
class BootClock final : public Clock {
  public:
    double systemUptime() override;
};

// A directory only this user can enter, for the program's sockets and instance records:
// $XDG_RUNTIME_DIR/flipwright when that is ours, else /tmp/flipwright-<uid>. Created with mode
// 0700; none when it exists but is a link, another user's, or open to others.
std::optional<std::string> privateRuntimeDirectory();
// Whether `path` is a real directory owned by this user with no group or other access.
bool isPrivateDirectory(const std::string& path);

// When the process started, in clock ticks since boot; none when it does not run. Together with
// the pid it names one process even after the pid is reused.
std::optional<std::uint64_t> processStartTime(std::int64_t pid);

// The uid of the process at the other end of a connected local socket.
std::optional<std::uint32_t> peerUid(int socketDescriptor);

}  // namespace platform::os
