#pragma once

#include <optional>

#include "platform/LoginItems.h"

namespace platform::macos {

// The main application's login item with the service manager.
class MacLoginItems final : public LoginItems {
  public:
    LoginItemStatus status() override;
    std::optional<Error> registerApp() override;
    std::optional<Error> unregisterApp() override;
};

}  // namespace platform::macos
