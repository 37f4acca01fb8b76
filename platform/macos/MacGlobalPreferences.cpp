#include "platform/macos/MacGlobalPreferences.h"

#include "platform/macos/CFHelpers.h"

namespace platform::macos {

// The global domain is read as any application of the current user on any host: the App forms
// of these calls do not take kCFPreferencesAnyApplication.
void MacGlobalPreferences::synchronize() {
    CFPreferencesSynchronize(kCFPreferencesAnyApplication, kCFPreferencesCurrentUser,
                             kCFPreferencesAnyHost);
}

std::optional<Value> MacGlobalPreferences::copyValue(std::string_view key) {
    const CFOwned<CFStringRef> keyString = makeString(key);
    const CFOwned<CFTypeRef> value(
        CFPreferencesCopyValue(keyString.get(), kCFPreferencesAnyApplication,
                               kCFPreferencesCurrentUser, kCFPreferencesAnyHost));
    return toValue(value.get());
}

}  // namespace platform::macos
