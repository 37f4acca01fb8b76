#pragma once

#include <cstddef>
#include <string>

namespace platform::posix {

// A small state file of the stand-in session, read whole. A file that exists but cannot be read,
// is not a plain file or is larger than any state the program writes is refused: its owner
// keeps it as it is (nothing replaces it), and one line on stderr says so, once per path.
struct StateFile {
    enum class Status { read, missing, refused };
    Status status = Status::missing;
    std::string text;  // empty unless read

    static constexpr std::size_t sizeLimit = 256 * 1024;
    static StateFile read(const std::string& path, std::size_t limit = sizeLimit);
};

}  // namespace platform::posix
