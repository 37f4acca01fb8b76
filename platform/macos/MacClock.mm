#include "platform/macos/MacClock.h"

#include "platform/apple/SystemObjC.h"

namespace platform::macos {

double MacClock::systemUptime() {
    return NSProcessInfo.processInfo.systemUptime;
}

}  // namespace platform::macos
