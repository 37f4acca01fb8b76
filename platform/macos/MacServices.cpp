#include "platform/macos/MacServices.h"

#include <dlfcn.h>
#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cstring>

#include "platform/macos/CFHelpers.h"

extern char** environ;

namespace platform::macos {

// --- Registry --------------------------------------------------------------------------------

DeviceRegistry::Service MacRegistry::matchingService(std::uint64_t entryID) {
    // The matching dictionary is consumed by the look-up.
    return IOServiceGetMatchingService(kIOMainPortDefault, IORegistryEntryIDMatching(entryID));
}

void MacRegistry::className(Service service, char (&buffer)[classNameSize]) {
    io_name_t name = {};
    if (IOObjectGetClass(service, name) != 0) name[0] = '\0';
    static_assert(sizeof(name) == classNameSize);
    std::memcpy(buffer, name, classNameSize);
    buffer[classNameSize - 1] = '\0';
}

std::optional<Value> MacRegistry::searchProperty(Service service, std::string_view plane,
                                                 std::string_view key, int options) {
    io_name_t planeName = {};
    std::memcpy(planeName, plane.data(), std::min(plane.size(), sizeof(planeName) - 1));
    const CFOwned<CFStringRef> keyString = makeString(key);
    const CFOwned<CFTypeRef> value(
        IORegistryEntrySearchCFProperty(service, planeName, keyString.get(), kCFAllocatorDefault,
                                        static_cast<IOOptionBits>(options)));
    return toValue(value.get());
}

void MacRegistry::release(Service service) {
    if (service != 0) IOObjectRelease(service);
}

// --- Accessibility ---------------------------------------------------------------------------

bool MacAccessibility::isProcessTrusted() {
    return AXIsProcessTrusted();
}

bool MacAccessibility::isProcessTrustedWithOptions(bool prompt) {
    const void* keys[] = {kAXTrustedCheckOptionPrompt};
    const void* values[] = {prompt ? kCFBooleanTrue : kCFBooleanFalse};
    const CFOwned<CFDictionaryRef> options(CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1,
                                                              &kCFTypeDictionaryKeyCallBacks,
                                                              &kCFTypeDictionaryValueCallBacks));
    return AXIsProcessTrustedWithOptions(options.get());
}

// --- Global preferences and the distributed center --------------------------------------------

void MacGlobalPreferences::synchronize() {
    CFPreferencesAppSynchronize(kCFPreferencesAnyApplication);
}

std::optional<Value> MacGlobalPreferences::copyValue(std::string_view key) {
    const CFOwned<CFStringRef> keyString = makeString(key);
    const CFOwned<CFTypeRef> value(
        CFPreferencesCopyAppValue(keyString.get(), kCFPreferencesAnyApplication));
    return toValue(value.get());
}

struct MacDistributedCenter::Observer {
    CFOwned<CFStringRef> name;
    std::function<void()> block;
};

namespace {
void deliver(CFNotificationCenterRef, void* observer, CFNotificationName, const void*,
             CFDictionaryRef) {
    // A copy: the block may end its own subscription.
    const std::function<void()> block = *static_cast<const std::function<void()>*>(observer);
    if (block) block();
}
}  // namespace

MacDistributedCenter::MacDistributedCenter() = default;

MacDistributedCenter::~MacDistributedCenter() {
    for (auto& [key, observer] : observers_) {
        CFNotificationCenterRemoveObserver(CFNotificationCenterGetDistributedCenter(),
                                           &observer->block, observer->name.get(), nullptr);
    }
}

Subscription MacDistributedCenter::addObserver(std::string_view name, std::function<void()> block) {
    auto observer = std::make_unique<Observer>(Observer{makeString(name), std::move(block)});
    Observer* raw = observer.get();
    CFNotificationCenterAddObserver(CFNotificationCenterGetDistributedCenter(), &raw->block,
                                    &deliver, raw->name.get(), nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
    observers_.emplace(raw, std::move(observer));
    return Subscription([this, raw] {
        const auto it = observers_.find(raw);
        if (it == observers_.end()) return;
        CFNotificationCenterRemoveObserver(CFNotificationCenterGetDistributedCenter(), &raw->block,
                                           raw->name.get(), nullptr);
        observers_.erase(it);
    });
}

void MacDistributedCenter::post(std::string_view name) {
    const CFOwned<CFStringRef> nameString = makeString(name);
    CFNotificationCenterPostNotification(CFNotificationCenterGetDistributedCenter(),
                                         nameString.get(), nullptr, nullptr, true);
}

// --- Processes -------------------------------------------------------------------------------

namespace {

std::optional<Error> spawn(const std::string& executable, const std::vector<std::string>& arguments,
                           pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int status =
        posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        return Error{"\"" + executable + "\" couldn't be started. " + std::strerror(status) + "."};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Error> MacProcesses::launchAndWait(const std::string& executable,
                                                 const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    if (std::optional<Error> error = spawn(executable, arguments, pid)) return error;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

std::optional<Error> MacProcesses::launchDetached(const std::string& executable,
                                                  const std::vector<std::string>& arguments) {
    // The child is reaped by the system once this process ends; the relaunch shell outlives us.
    pid_t pid = 0;
    return spawn(executable, arguments, pid);
}

// --- Translocation ---------------------------------------------------------------------------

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
