#include "platform/standin/VirtualTime.h"

#include <algorithm>

namespace platform::standin {

struct VirtualTime::VirtualTimer final : Timer {
    double interval = 0;
    std::function<void(Timer&)> block;
    bool valid = true;
    void invalidate() override {
        valid = false;
        block = nullptr;
    }
    bool isValid() const override { return valid; }
};

std::shared_ptr<Timer> VirtualTime::scheduleRepeating(double seconds,
                                                      std::function<void(Timer&)> block) {
    auto timer = std::make_shared<VirtualTimer>();
    timer->interval = seconds;
    timer->block = std::move(block);
    pending_.push_back({now_ + seconds, nextOrder_++, timer, nullptr});
    timers_.push_back(timer);
    return timer;
}

void VirtualTime::dispatchAfter(double seconds, std::function<void()> block) {
    pending_.push_back({now_ + seconds, nextOrder_++, nullptr, std::move(block)});
}

void VirtualTime::advance(double seconds) {
    const double end = now_ + seconds;
    for (;;) {
        std::erase_if(pending_, [](const Pending& p) { return p.timer && !p.timer->valid; });
        auto next = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == pending_.end() || next->due > end) break;
        Pending item = std::move(*next);
        pending_.erase(next);
        now_ = std::max(now_, item.due);
        if (item.timer) {
            // Reschedule before firing so that the block may invalidate its own timer.
            pending_.push_back(
                {item.due + item.timer->interval, nextOrder_++, item.timer, nullptr});
            auto block = item.timer->block;
            if (block) block(*item.timer);
        } else if (item.block) {
            item.block();
        }
    }
    now_ = std::max(now_, end);
}

int VirtualTime::activeTimers() const {
    int n = 0;
    for (const auto& weak : timers_) {
        if (auto t = weak.lock(); t && t->valid) ++n;
    }
    return n;
}

}  // namespace platform::standin
