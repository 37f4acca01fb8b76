#include "platform/session/SessionGlobalPreferences.h"

namespace platform::session {

std::optional<Value> SessionGlobalPreferences::copyValue(std::string_view key) {
    if (key != naturalScrollingKey || !natural_) return std::nullopt;
    return Value(*natural_);
}

}  // namespace platform::session
