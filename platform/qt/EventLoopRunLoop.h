#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/RunLoop.h"

namespace platform::qt {

// Timers and delayed blocks on Qt's event loop of the main thread.
class EventLoopRunLoop final : public RunLoop {
  public:
    std::shared_ptr<Timer> scheduleRepeating(double seconds,
                                             std::function<void(Timer&)> block) override;
    void dispatchAfter(double seconds, std::function<void()> block) override;

  private:
    // The run loop keeps each timer until it is invalidated.
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace platform::qt
