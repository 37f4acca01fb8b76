#pragma once

#include <optional>
#include <string_view>

#include "platform/GlobalPreferences.h"
#include "platform/Value.h"
#include "platform/session/SessionStore.h"

namespace platform::session {

// The preferences domain shared by all applications: only the natural-scrolling key lives
// there on this machine. It is kept in the session file, so that every running copy of the
// program sees the same one.
class SessionGlobalPreferences final : public GlobalPreferences {
  public:
    explicit SessionGlobalPreferences(SessionStore& store)
        : store_(store), natural_(store.load().naturalScrolling) {}
    void synchronize() override { natural_ = store_.load().naturalScrolling; }
    std::optional<Value> copyValue(std::string_view key) override;

  private:
    SessionStore& store_;
    std::optional<bool> natural_;
};

}  // namespace platform::session
