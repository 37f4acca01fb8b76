#include "platform/posix/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "platform/Product.h"
#include "platform/posix/UserFiles.h"

namespace platform::posix {

namespace {

StateFile refused(const std::string& path, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> lock(mutex);
    if (told.insert(path).second) {
        const std::string line = withProduct("", ": " + path + " is left as it is: " + why + ".\n");
        std::fputs(line.c_str(), stderr);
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

}  // namespace platform::posix
