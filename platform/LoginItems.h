#pragma once

// The main application's login item.

#include <optional>

#include "platform/Value.h"

namespace platform {

enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

class LoginItems {
  public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() = 0;
    virtual std::optional<Error> registerApp() = 0;
    virtual std::optional<Error> unregisterApp() = 0;
};

}  // namespace platform
