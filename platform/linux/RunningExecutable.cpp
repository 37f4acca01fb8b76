/*
 * Reads the kernel's link to the running program into a growing buffer, and resolves `argv0` only
 * when that gives no complete path.
 */
#include "platform/linux/RunningExecutable.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace platform::linux {

std::string runningExecutable(const std::string& argv0) {
    for (std::size_t size = PATH_MAX;; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) break;
        // readlink cuts off without an error, so a result that fills the buffer may be incomplete:
        // 4096 bytes in a buffer of 4096 lead to another try with 8192.
        if (static_cast<std::size_t>(length) < size)
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        if (size >= (1u << 20)) break;
    }
    if (char* resolved = realpath(argv0.c_str(), nullptr)) {
        std::string path = resolved;
        std::free(resolved);
        return path;
    }
    return argv0;
}

}  // namespace platform::linux
