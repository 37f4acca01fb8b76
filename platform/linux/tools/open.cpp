// Stand-in for macOS's open, for application bundles: `open BUNDLE...` starts each bundle's
// executable (Contents/MacOS/ and its CFBundleExecutable, or the one file there) with no
// arguments, in its own session, and returns once it has started, as macOS launches an
// application apart from whoever asked. Exit status 0 when every bundle started, 1 otherwise.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/StartProcess.h"
#include "platform/linux/tools/ToolSupport.h"
#include "platform/posix/BundleExecutable.h"
#include "platform/posix/Environment.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("Usage: open BUNDLE [BUNDLE ...]\n", stderr);
        return 1;
    }
    int status = 0;
    for (int at = 1; at < argc; ++at) {
        const std::string bundle = platform::linux::tools::mapped(argv[at]);
        if (access(bundle.c_str(), F_OK) != 0) {
            std::fprintf(stderr, "The file %s does not exist.\n", argv[at]);
            status = 1;
            continue;
        }
        const auto executable = platform::posix::bundleExecutable(bundle);
        if (!executable) {
            std::fprintf(stderr, "The application %s cannot be opened.\n", argv[at]);
            status = 1;
            continue;
        }
        // The redirection of the stand-in tools is ours, not the program's.
        if (const int error = platform::linux::startProcess(
                {*executable}, platform::posix::environmentWithout({"FLIPWRIGHT_"}), true)) {
            std::fprintf(stderr, "The application %s cannot be opened: %s\n", argv[at],
                         std::strerror(error));
            status = 1;
        }
    }
    return status;
}
