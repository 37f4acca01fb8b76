#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/session/SessionState.h"
#include "platform/session/SessionStore.h"

namespace platform::session {

// Distributed notifications: a post counts up the name's entry in the file; every process,
// the poster included, delivers it once it sees the count move. Posts arrive through `deliver`,
// which whoever watches the file calls with the state it read.
class SessionNotificationCenter final : public NotificationCenter {
  public:
    explicit SessionNotificationCenter(SessionStore& store)
        : store_(store), seen_(store.load().posted) {}
    Subscription addObserver(std::string_view name, std::function<void()> block) override;
    void post(std::string_view name);
    void deliver(const SessionState& state);

  private:
    SessionStore& store_;
    std::map<std::string, std::uint64_t, std::less<>> seen_;
    std::map<std::string, Signal, std::less<>> signals_;
};

}  // namespace platform::session
