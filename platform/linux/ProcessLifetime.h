#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux {

// When the process started, in clock ticks since boot; none when it does not run. Together with
// the pid it names one process even after the pid is reused.
std::optional<std::uint64_t> processStartTime(std::int64_t pid);

// A descriptor that becomes readable once the process ends (a pidfd); none when the process is
// gone already or the kernel has no pidfds. The caller closes it.
std::optional<int> processEndDescriptor(std::int64_t pid);

}  // namespace platform::linux
