#include "platform/qt/EventLoopRunLoop.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace platform::qt {

namespace {

class EventLoopTimer final : public Timer, public std::enable_shared_from_this<EventLoopTimer> {
  public:
    EventLoopTimer(double seconds, std::function<void(Timer&)> block,
                   std::function<void(Timer*)> release)
        : block_(std::move(block)), release_(std::move(release)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(std::chrono::milliseconds(std::lround(std::max(0.0, seconds) * 1000)));
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
        timer_.start();
    }
    void invalidate() override {
        timer_.stop();
        if (release_) std::exchange(release_, {})(this);
    }
    bool isValid() const override { return timer_.isActive(); }

  private:
    void fire() {
        const std::shared_ptr<EventLoopTimer> keep = shared_from_this();  // through invalidate
        block_(*this);
    }
    QTimer timer_;
    std::function<void(Timer&)> block_;
    std::function<void(Timer*)> release_;
};

}  // namespace

std::shared_ptr<Timer> EventLoopRunLoop::scheduleRepeating(double seconds,
                                                           std::function<void(Timer&)> block) {
    auto timer = std::make_shared<EventLoopTimer>(seconds, std::move(block), [this](Timer* t) {
        std::erase_if(timers_, [t](const std::shared_ptr<Timer>& kept) { return kept.get() == t; });
    });
    timers_.push_back(timer);
    return timer;
}

void EventLoopRunLoop::dispatchAfter(double seconds, std::function<void()> block) {
    const auto ms = std::chrono::milliseconds(std::lround(std::max(0.0, seconds) * 1000));
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(block));
}

}  // namespace platform::qt
