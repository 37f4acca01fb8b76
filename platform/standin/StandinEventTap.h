#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Event.h"
#include "platform/EventTapService.h"

namespace platform::standin {

// The session tap: one tap at most is delivered to, while it is enabled and in the run loop.
class StandinEventTap final : public EventTapService {
  public:
    explicit StandinEventTap(Accessibility& trust) : trust_(trust) {}
    ~StandinEventTap() override;

    TapPort* createTap(int location, int placement, int options, std::uint64_t eventMask,
                       TapCallback callback, void* userInfo) override;
    void addToMainRunLoop(TapPort* port) override;
    void enable(TapPort* port, bool enabled) override;
    bool isEnabled(TapPort* port) override;
    std::optional<int> touchesMatching(const Event& event, std::uint32_t phaseMask) override;

    // Controls.
    // Hands `event` to the tap as the window server would; returns what goes on to applications
    // (the same event when no tap sees it).
    Event* post(std::uint32_t type, Event& event);
    // The system disables the tap and tells it so with the given disabled type.
    void disable(std::uint32_t disabledType);
    bool failCreation = false;
    int tapsCreated() const { return static_cast<int>(ports_.size()); }
    bool tapEnabled() const;
    const TapPort* installed() const;

  private:
    Accessibility& trust_;
    std::vector<TapPort*> ports_;
};

}  // namespace platform::standin
