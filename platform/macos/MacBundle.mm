#include "platform/macos/MacBundle.h"

#include "platform/apple/SystemObjC.h"
#include "platform/macos/NSHelpers.h"

namespace platform::macos {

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

}  // namespace platform::macos
