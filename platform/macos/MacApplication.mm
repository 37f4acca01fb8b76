#include "platform/macos/MacApplication.h"

#include "platform/apple/SystemObjC.h"

namespace platform::macos {

void MacApplication::activateIgnoringOtherApps() {
    // Only a request since macOS 14, the oldest the bundle runs on: the system may leave the
    // app the user is working in at the front.
    [NSApplication.sharedApplication activate];
    toolkit_.activateIgnoringOtherApps();
}

}  // namespace platform::macos
