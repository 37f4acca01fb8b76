#include "platform/macos/MacGlobalPreferences.h"

#include "platform/macos/CFHelpers.h"

namespace platform::macos {

void MacGlobalPreferences::synchronize() {
    CFPreferencesAppSynchronize(kCFPreferencesAnyApplication);
}

std::optional<Value> MacGlobalPreferences::copyValue(std::string_view key) {
    const CFOwned<CFStringRef> keyString = makeString(key);
    const CFOwned<CFTypeRef> value(
        CFPreferencesCopyAppValue(keyString.get(), kCFPreferencesAnyApplication));
    return toValue(value.get());
}

}  // namespace platform::macos
