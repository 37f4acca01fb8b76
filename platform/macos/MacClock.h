#pragma once

#include "platform/Clock.h"

namespace platform::macos {

class MacClock final : public Clock {
  public:
    double systemUptime() override;
};

}  // namespace platform::macos
