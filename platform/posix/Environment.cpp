#include "platform/posix/Environment.h"

extern char** environ;

namespace platform::posix {

std::vector<std::string> environmentWithout(std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        bool dropped = false;
        for (const std::string_view prefix : prefixes)
            dropped = dropped || entry.starts_with(prefix);
        if (!dropped) kept.emplace_back(entry);
    }
    return kept;
}

}  // namespace platform::posix
