#pragma once

// Preferences of any application, the system's own among them.

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace platform {

class GlobalPreferences {
  public:
    // The global natural-scrolling preference, and the distributed notification of its change.
    static constexpr std::string_view naturalScrollingKey = "com.apple.swipescrolldirection";
    static constexpr std::string_view naturalScrollingChanged =
        "SwipeScrollDirectionDidChangeNotification";

    virtual ~GlobalPreferences() = default;
    virtual void synchronize() = 0;
    virtual std::optional<Value> copyValue(std::string_view key) = 0;
};

}  // namespace platform
