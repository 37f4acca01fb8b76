#include <sys/stat.h>
#include <climits>
#include <cstdlib>

#include "platform/apple/SystemObjC.h"
#include "platform/macos/CFHelpers.h"
#include "platform/macos/MacCocoaServices.h"

namespace platform::macos {

namespace {

NSString* text(std::string_view s) {
    return [NSString stringWithUTF8String:std::string(s).c_str()];
}

std::string fromText(NSString* s) {
    return s == nil ? std::string() : std::string(s.UTF8String);
}

Error errorOf(NSError* error) {
    return Error{error != nil ? fromText(error.localizedDescription) : "Unknown error."};
}

id objectOf(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return [NSNumber numberWithBool:*b ? YES : NO];
    if (const auto* i = std::get_if<std::int64_t>(&value)) return [NSNumber numberWithLongLong:*i];
    if (const double* d = std::get_if<double>(&value)) return [NSNumber numberWithDouble:*d];
    if (const auto* s = std::get_if<std::string>(&value)) return text(*s);
    return nil;
}

NSUserDefaults* defaultsOf(void* ref) {
    return (__bridge NSUserDefaults*)ref;
}

}  // namespace

// --- User defaults ---------------------------------------------------------------------------

MacDefaults::MacDefaults()
    : defaults_((__bridge_retained void*)NSUserDefaults.standardUserDefaults) {}

MacDefaults::MacDefaults(const std::string& suiteName)
    : defaults_(
          (__bridge_retained void*)[[NSUserDefaults alloc] initWithSuiteName:text(suiteName)]) {}

MacDefaults::~MacDefaults() {
    NSUserDefaults* released = (__bridge_transfer NSUserDefaults*)defaults_;
    (void)released;
}

void MacDefaults::registerDefaults(const std::vector<std::pair<std::string, Value>>& defaults) {
    NSMutableDictionary<NSString*, id>* registration = [NSMutableDictionary dictionary];
    for (const auto& [key, value] : defaults) {
        if (id object = objectOf(value)) [registration setObject:object forKey:text(key)];
    }
    [defaultsOf(defaults_) registerDefaults:registration];
}

std::optional<Value> MacDefaults::objectForKey(std::string_view key) {
    id object = [defaultsOf(defaults_) objectForKey:text(key)];
    return toValue((__bridge CFTypeRef)object);
}

void MacDefaults::setBool(std::string_view key, bool value) {
    [defaultsOf(defaults_) setBool:value ? YES : NO forKey:text(key)];
}

// --- Files -----------------------------------------------------------------------------------

std::string MacFiles::homeDirectory() {
    return fromText(NSHomeDirectory());
}

bool MacFiles::isWritableFileAtPath(const std::string& path) {
    return [NSFileManager.defaultManager isWritableFileAtPath:text(path)];
}

std::optional<Error> MacFiles::createDirectory(const std::string& path,
                                               bool withIntermediateDirectories) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::nullopt;
    NSError* error = nil;
    if (![NSFileManager.defaultManager createDirectoryAtPath:text(path)
                                 withIntermediateDirectories:withIntermediateDirectories ? YES : NO
                                                  attributes:nil
                                                       error:&error]) {
        return errorOf(error);
    }
    return std::nullopt;
}

bool MacFiles::fileExists(const std::string& path) {
    // Not the file manager's test, which follows a link and misses a dangling one.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> MacFiles::resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

bool MacFiles::isSameItem(const std::string& a, const std::string& b) {
    // A trailing separator would make lstat follow a final link.
    const auto bare = [](std::string p) {
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    };
    struct stat first {
    }, second{};
    return lstat(bare(a).c_str(), &first) == 0 && lstat(bare(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<Error> MacFiles::trashItem(const std::string& path) {
    NSError* error = nil;
    if (![NSFileManager.defaultManager trashItemAtURL:[NSURL fileURLWithPath:text(path)]
                                     resultingItemURL:nil
                                                error:&error]) {
        return errorOf(error);
    }
    return std::nullopt;
}

std::optional<Error> MacFiles::copyItem(const std::string& from, const std::string& to) {
    NSError* error = nil;
    if (![NSFileManager.defaultManager copyItemAtURL:[NSURL fileURLWithPath:text(from)]
                                               toURL:[NSURL fileURLWithPath:text(to)]
                                               error:&error]) {
        return errorOf(error);
    }
    return std::nullopt;
}

// --- Bundle and clock ------------------------------------------------------------------------

std::string MacBundle::bundlePath() {
    return fromText(NSBundle.mainBundle.bundlePath);
}

std::optional<std::string> MacBundle::bundleIdentifier() {
    NSString* identifier = NSBundle.mainBundle.bundleIdentifier;
    if (identifier == nil) return std::nullopt;
    return fromText(identifier);
}

std::optional<std::string> MacBundle::infoString(std::string_view key) {
    id value = [NSBundle.mainBundle objectForInfoDictionaryKey:text(key)];
    if (value == nil || ![value isKindOfClass:[NSString class]]) return std::nullopt;
    return fromText((NSString*)value);
}

double MacClock::systemUptime() {
    return NSProcessInfo.processInfo.systemUptime;
}

// --- Login item ------------------------------------------------------------------------------

LoginItemStatus MacLoginItems::status() {
    switch (static_cast<int>(SMAppService.mainAppService.status)) {
        case 1:
            return LoginItemStatus::enabled;
        case 2:
            return LoginItemStatus::requiresApproval;
        case 3:
            return LoginItemStatus::notFound;
        default:
            return LoginItemStatus::notRegistered;
    }
}

std::optional<Error> MacLoginItems::registerApp() {
    NSError* error = nil;
    if (![SMAppService.mainAppService registerAndReturnError:&error]) return errorOf(error);
    return std::nullopt;
}

std::optional<Error> MacLoginItems::unregisterApp() {
    NSError* error = nil;
    if (![SMAppService.mainAppService unregisterAndReturnError:&error]) return errorOf(error);
    return std::nullopt;
}

}  // namespace platform::macos
