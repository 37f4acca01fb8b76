#pragma once

#include "platform/Clock.h"

// GNU dialects (-std=gnu++20) predefine `linux` as 1, which would break the namespace below.
#ifdef linux
#error "platform::linux needs strict ISO C++ (CMAKE_CXX_EXTENSIONS OFF): `linux` is a macro here"
#endif

namespace platform::linux {

// Seconds since boot, suspended time included, from the monotonic boot clock.
class BootClock final : public Clock {
  public:
    double systemUptime() override;
};

}  // namespace platform::linux
