#pragma once

#include <optional>

#include "platform/LoginItems.h"

namespace platform::standin {

class StandinLoginItems final : public LoginItems {
  public:
    LoginItemStatus status() override { return state; }
    std::optional<Error> registerApp() override;
    std::optional<Error> unregisterApp() override;

    // Controls.
    LoginItemStatus state = LoginItemStatus::notRegistered;
    bool needsApproval = false;  // registering then leaves the item awaiting approval
    std::optional<Error> failWith;
    int calls = 0;
};

}  // namespace platform::standin
