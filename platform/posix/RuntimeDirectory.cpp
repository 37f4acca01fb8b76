#include "platform/posix/RuntimeDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/UserFiles.h"

namespace platform::posix {

bool isPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string runtimeDirectoryFor(const std::string& home) {
    return xdgFolderBelow(XdgFolder::state, home) + "/flipwright/instances";
}

std::optional<std::string> privateRuntimeDirectory(const std::string& home) {
    const std::string path = runtimeDirectoryFor(home);
    // Two copies racing here agree: only one mkdir succeeds and the other finds its folder.
    if (makeFolders(path.substr(0, path.rfind('/')), 0700) != 0) return std::nullopt;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!isPrivateDirectory(path)) return std::nullopt;
    return path;
}

std::optional<std::string> privateRuntimeDirectory() {
    return privateRuntimeDirectory(homeFolder());
}

}  // namespace platform::posix
