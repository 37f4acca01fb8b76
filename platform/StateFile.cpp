#include "platform/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "platform/UserFiles.h"

namespace platform {

namespace {

StateFile refused(const std::string& path, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> lock(mutex);
    if (told.insert(path).second) {
        std::fprintf(stderr, "Flipwright: %s is left as it is: %s.\n", path.c_str(), why.c_str());
    }
    return StateFile{StateFile::Status::refused, {}};
}

}  // namespace

StateFile StateFile::read(const std::string& path, std::size_t limit) {
    ReadFailure why;
    if (std::optional<std::string> text = readWholeFile(path, limit, &why))
        return StateFile{Status::read, std::move(*text)};
    switch (why.kind) {
        case ReadFailure::Kind::systemError:
            if (why.error == ENOENT) return StateFile{};
            return refused(path, std::strerror(why.error));
        case ReadFailure::Kind::notPlainFile:
            return refused(path, "it is not a plain file");
        case ReadFailure::Kind::tooLarge:
            return refused(path, "it is larger than " + std::to_string(limit / 1024) + " KiB");
    }
    return refused(path, "it cannot be read");
}

}  // namespace platform
