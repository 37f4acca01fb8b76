#pragma once

// The main run loop and its timers.

#include <functional>
#include <memory>

namespace platform {

class Timer {
  public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// A scheduled timer is kept by the run loop until it is invalidated.
class RunLoop {
  public:
    virtual ~RunLoop() = default;
    virtual std::shared_ptr<Timer> scheduleRepeating(double seconds,
                                                     std::function<void(Timer&)> block) = 0;
    virtual void dispatchAfter(double seconds, std::function<void()> block) = 0;
};

}  // namespace platform
