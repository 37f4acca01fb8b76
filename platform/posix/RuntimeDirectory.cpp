#include "platform/posix/RuntimeDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::posix {

bool isPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

namespace {

// Makes `path` unless it exists; true when it then is a private directory of ours. Two copies
// racing here agree: only one mkdir succeeds and the other finds its folder.
bool privateSubdirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateDirectory(path);
}

// Names others may have taken in the shared folder before us are passed over, up to this many.
constexpr int sharedCandidates = 1000;

}  // namespace

std::optional<std::string> privateRuntimeDirectory(const char* xdgRuntimeDirectory,
                                                   const std::string& sharedTemporary) {
    if (xdgRuntimeDirectory != nullptr && xdgRuntimeDirectory[0] == '/') {
        // Whoever may write to the runtime folder could swap our folder inside it.
        struct stat st {};
        if (::stat(xdgRuntimeDirectory, &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::getuid() && (st.st_mode & 022) == 0) {
            const std::string path = std::string(xdgRuntimeDirectory) + "/flipwright";
            if (privateSubdirectory(path)) return path;
        }
    }
    const std::string base = sharedTemporary + "/flipwright-" + std::to_string(::getuid());
    for (int i = 0; i < sharedCandidates; ++i) {
        const std::string path = i == 0 ? base : base + "-" + std::to_string(i);
        if (privateSubdirectory(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> privateRuntimeDirectory() {
    return privateRuntimeDirectory(std::getenv("XDG_RUNTIME_DIR"), "/tmp");
}

}  // namespace platform::posix
