#pragma once

#include "platform/Accessibility.h"

namespace platform::macos {

class MacAccessibility final : public Accessibility {
  public:
    bool isProcessTrusted() override;
    // With `prompt`, the system asks the user to grant access when it is missing; the answer
    // does not wait for the user.
    bool isProcessTrustedWithOptions(bool prompt) override;
};

}  // namespace platform::macos
