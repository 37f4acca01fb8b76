#pragma once

#include <functional>
#include <memory>

#include "platform/Platform.h"

namespace platform {

// Runs `work` once on the next turn of the main run loop, however often it is requested before
// then. Views use it because change announcements come before the values change, and often
// several in a row. Destroying it cancels a pending run.
class NextTurn {
  public:
    explicit NextTurn(std::function<void()> work)
        : state_(std::make_shared<State>(State{std::move(work), false})) {}
    NextTurn(const NextTurn&) = delete;
    NextTurn& operator=(const NextTurn&) = delete;

    void request() {
        if (state_->pending) return;
        state_->pending = true;
        const std::weak_ptr<State> weak = state_;
        current().runLoop->dispatchAfter(0.0, [weak] {
            const std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            state->pending = false;
            state->work();
        });
    }

  private:
    struct State {
        std::function<void()> work;
        bool pending;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
