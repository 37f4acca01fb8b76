#include "platform/standin/StandinLoginItems.h"

namespace platform::standin {

std::optional<Error> StandinLoginItems::registerApp() {
    ++calls;
    if (failWith) return failWith;
    state = needsApproval ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<Error> StandinLoginItems::unregisterApp() {
    ++calls;
    if (failWith) return failWith;
    if (state == LoginItemStatus::notRegistered || state == LoginItemStatus::notFound) {
        return Error{
            "The operation couldn't be completed because the login item is not "
            "registered."};
    }
    state = LoginItemStatus::notRegistered;
    return std::nullopt;
}

}  // namespace platform::standin
