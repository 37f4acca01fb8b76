#include "platform/posix/UserFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::posix {

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         ReadFailure* why) {
    const auto failed = [why](ReadFailure::Kind kind, int error) -> std::optional<std::string> {
        if (why != nullptr) *why = ReadFailure{kind, error};
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(ReadFailure::Kind::systemError, errno);
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return failed(ReadFailure::Kind::notPlainFile, 0);
    if (static_cast<std::size_t>(st.st_size) > limit) return failed(ReadFailure::Kind::tooLarge, 0);
    // The size may grow while reading (and is 0 for what /proc makes up): never take more than
    // the limit.
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(ReadFailure::Kind::systemError, errno);
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) return failed(ReadFailure::Kind::tooLarge, 0);
    }
}

std::vector<std::string> namesIn(const std::string& path, int* error) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (error != nullptr) *error = folder ? 0 : errno;
    if (!folder) return names;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "/";
}

namespace {

struct XdgRule {
    const char* variable;
    const char* belowHome;
};

XdgRule ruleFor(XdgFolder folder) {
    switch (folder) {
        case XdgFolder::config:
            return {"XDG_CONFIG_HOME", "/.config"};
        case XdgFolder::data:
            return {"XDG_DATA_HOME", "/.local/share"};
        case XdgFolder::state:
            return {"XDG_STATE_HOME", "/.local/state"};
    }
    return {"XDG_CONFIG_HOME", "/.config"};
}

}  // namespace

std::string xdgFolderBelow(XdgFolder folder, const std::string& home) {
    std::string base = home;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + ruleFor(folder).belowHome;
}

std::string xdgFolder(XdgFolder folder) {
    // A relative value is invalid and ignored, as the base directory rules ask.
    if (const char* set = std::getenv(ruleFor(folder).variable); set && set[0] == '/') return set;
    return xdgFolderBelow(folder, homeFolder());
}

int makeFolders(const std::string& path, mode_t mode) {
    for (std::string::size_type next = 1;; ++next) {
        next = path.find('/', next);
        const std::string prefix = path.substr(0, next);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), mode) != 0) {
            if (errno != EEXIST) return errno;
            struct stat st {};
            if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ENOTDIR;
        }
        if (next == std::string::npos) return 0;
    }
}

int writeAtomically(const std::string& path, std::string_view text, mode_t mode) {
    // mkostemp makes the file afresh (O_EXCL), so a link planted under its name is never followed.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    for (std::size_t done = 0; error == 0 && done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno != EINTR) error = errno;
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace platform::posix
