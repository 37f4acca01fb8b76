#include "platform/macos/MacTranslocation.h"

#include <dlfcn.h>

#include "platform/macos/CFHelpers.h"

namespace platform::macos {

std::optional<std::string> MacTranslocation::originalPath(
    const std::string& translocatedBundlePath) {
    using CreateOriginalPath = CFURLRef (*)(CFURLRef translocatedPath, CFTypeRef * error);
    // Loaded once; the handle is never closed.
    static const CreateOriginalPath create = [] {
        void* security =
            dlopen("/System/Library/Frameworks/Security.framework/Security", RTLD_LAZY);
        if (security == nullptr) return static_cast<CreateOriginalPath>(nullptr);
        return reinterpret_cast<CreateOriginalPath>(
            dlsym(security, "SecTranslocateCreateOriginalPathForURL"));
    }();
    if (create == nullptr) return std::nullopt;
    const CFOwned<CFURLRef> url = makeFileURL(translocatedBundlePath);
    if (!url) return std::nullopt;
    const CFOwned<CFURLRef> original(create(url.get(), nullptr));
    return pathOf(original.get());
}

}  // namespace platform::macos
