#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/RunLoop.h"

namespace platform::standin {

// A clock and run loop that move only when told to. Timers and delayed blocks fire in time
// order, each at its exact due time, while `advance` moves the clock.
class VirtualTime final : public Clock, public RunLoop {
  public:
    explicit VirtualTime(double start = 1000.0) : now_(start) {}

    double systemUptime() override { return now_; }
    std::shared_ptr<Timer> scheduleRepeating(double seconds,
                                             std::function<void(Timer&)> block) override;
    void dispatchAfter(double seconds, std::function<void()> block) override;

    // Moves the clock forward by `seconds`, firing everything that falls due on the way.
    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0.0); }
    double now() const { return now_; }
    int activeTimers() const;

  private:
    struct VirtualTimer;
    struct Pending {
        double due;
        std::uint64_t order;
        std::shared_ptr<VirtualTimer> timer;  // null for a one-shot block
        std::function<void()> block;
    };
    double now_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<VirtualTimer>> timers_;
};

}  // namespace platform::standin
