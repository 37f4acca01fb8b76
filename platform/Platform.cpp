#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Platform installed;
bool isInstalled = false;
}  // namespace

void install(const Platform& services) {
    installed = services;
    isInstalled = true;
}

const Platform& current() {
    if (!isInstalled) {
        std::fputs("No platform installed\n", stderr);
        std::abort();
    }
    return installed;
}

}  // namespace platform
