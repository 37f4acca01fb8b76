/*
 * Turns a process id into a pidfd through the raw system call, or gives none where the build
 * headers lack its number.
 */
#include "platform/linux/ProcessLifetime.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <limits>

namespace platform::linux {

std::optional<int> processEndDescriptor(std::int64_t pid) {
#ifdef SYS_pidfd_open
    // Checked before the cast, which could turn 4294967297 into 1 and so watch another process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u);
    if (fd < 0) return std::nullopt;
    return static_cast<int>(fd);  // close-on-exec, as every pidfd is
#else
    (void)pid;
    return std::nullopt;
#endif
}

}  // namespace platform::linux
