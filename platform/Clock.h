#pragma once

// The system clock.

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since boot.
    virtual double systemUptime() = 0;
};

}  // namespace platform
