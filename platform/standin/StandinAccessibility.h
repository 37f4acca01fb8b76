#pragma once

#include "platform/Accessibility.h"

namespace platform::standin {

// Trust as a test grants it; counts the prompts asked for.
class StandinAccessibility final : public Accessibility {
  public:
    bool isProcessTrusted() override { return trusted; }
    bool isProcessTrustedWithOptions(bool prompt) override {
        if (prompt) ++prompts;
        return trusted;
    }
    bool trusted = false;
    int prompts = 0;
};

}  // namespace platform::standin
