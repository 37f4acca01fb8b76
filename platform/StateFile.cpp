#include "platform/StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return StateFile{};
        return refused(path, std::strerror(errno));
    }
    StateFile file{Status::read, {}};
    const std::string tooLarge = "it is larger than " + std::to_string(limit / 1024) + " KiB";
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file = refused(path, "it is not a plain file");
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        file = refused(path, tooLarge);
    } else {
        // The size may grow while reading; never take more than the limit.
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file = refused(path, std::strerror(errno));
                break;
            }
            if (got == 0) break;
            file.text.append(buffer, static_cast<std::size_t>(got));
            if (file.text.size() > limit) {
                file = refused(path, tooLarge);
                break;
            }
        }
    }
    ::close(fd);
    return file;
}

}  // namespace platform
