#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux {

// A descriptor that becomes readable once the process ends (a pidfd); none when the process is
// gone already or the kernel has no pidfds. The caller closes it.
std::optional<int> processEndDescriptor(std::int64_t pid);

}  // namespace platform::linux
