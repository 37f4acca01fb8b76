// Stand-in for macOS's xattr, for the one use the program has: `xattr -d [-r] NAME PATH...`
// removes the extended attribute NAME (on Linux, in the user namespace: "user." NAME) from each
// path and, with -r, from everything below it. Symbolic links are not followed, so nothing
// outside the given trees changes. Exit status 0 when every removal worked or there was nothing
// to remove, 1 otherwise, 2 for a usage error.

#include <ftw.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/tools/ToolSupport.h"

namespace {

std::string attribute;
bool failed = false;

void removeFrom(const char* path, bool isLink) {
    if (lremovexattr(path, attribute.c_str()) == 0) return;
    // Missing is the common case; links cannot carry user attributes at all.
    if (errno == ENODATA || errno == ENOTSUP || (isLink && errno == EPERM)) return;
    std::fprintf(stderr, "xattr: %s: %s\n", path, std::strerror(errno));
    failed = true;
}

int visit(const char* path, const struct stat*, int type, FTW*) {
    removeFrom(path, type == FTW_SL || type == FTW_SLN);
    return 0;
}

int usage() {
    std::fputs("usage: xattr -d [-r] attr_name file [file ...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool remove = false, recursive = false;
    int at = 1;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] != '\0'; ++at) {
        for (const char* flag = argv[at] + 1; *flag; ++flag) {
            if (*flag == 'd') {
                remove = true;
            } else if (*flag == 'r') {
                recursive = true;
            } else if (*flag != 's' && *flag != 'v') {
                return usage();
            }
        }
    }
    if (!remove || argc - at < 2) return usage();
    const std::string name = argv[at++];
    attribute = name.starts_with("user.") ? name : "user." + name;
    for (; at < argc; ++at) {
        const std::string path = platform::linux::tools::mapped(argv[at]);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            std::fprintf(stderr, "xattr: No such file: %s\n", argv[at]);
            failed = true;
        } else if (recursive) {
            nftw(path.c_str(), visit, 32, FTW_PHYS);
        } else {
            removeFrom(path.c_str(), S_ISLNK(st.st_mode));
        }
    }
    return failed ? 1 : 0;
}
