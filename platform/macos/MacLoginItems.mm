#include "platform/macos/MacLoginItems.h"

#include "platform/apple/SystemObjC.h"
#include "platform/macos/NSHelpers.h"

namespace platform::macos {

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
