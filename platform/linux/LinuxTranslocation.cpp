#include "platform/linux/LinuxTranslocation.h"

#include <dlfcn.h>

namespace platform::native {

void* LinuxTranslocation::securityFunction() {
    // The handle is never closed: the function stays valid for the life of the process.
    static void* const function = []() -> void* {
        void* framework =
            dlopen("/System/Library/Frameworks/Security.framework/Security", RTLD_LAZY);
        if (!framework) return nullptr;
        return dlsym(framework, "SecTranslocateCreateOriginalPathForURL");
    }();
    return function;
}

std::optional<std::string> LinuxTranslocation::originalPath(
    const std::string& translocatedBundlePath) {
    // The function takes and returns Core Foundation URLs, which only the macOS port can build;
    // here its presence alone gives no answer.
    if (securityFunction()) return std::nullopt;
    return standin_.originalPath(translocatedBundlePath);
}

}  // namespace platform::native
