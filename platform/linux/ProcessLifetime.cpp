#include "platform/linux/ProcessLifetime.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "platform/posix/UserFiles.h"

namespace platform::linux {

std::optional<std::uint64_t> processStartTime(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    const std::optional<std::string> stat =
        posix::readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return std::nullopt;
    // The command name is in parentheses and may itself hold spaces and parentheses.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::string_view fields = std::string_view(*stat).substr(close + 1);
    std::string_view field;
    // After the name: state is field 3, start time field 22. A zombie has ended; only its
    // parent has not collected it yet.
    for (int i = 3; i <= 22; ++i) {
        const std::size_t start = fields.find_first_not_of(" \n");
        if (start == std::string_view::npos) return std::nullopt;
        fields.remove_prefix(start);
        const std::size_t end = std::min(fields.find_first_of(" \n"), fields.size());
        field = fields.substr(0, end);
        fields.remove_prefix(end);
        if (i == 3 && (field == "Z" || field == "X")) return std::nullopt;
    }
    std::uint64_t ticks = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return ticks;
}

std::optional<int> processEndDescriptor(std::int64_t pid) {
#ifdef SYS_pidfd_open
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
