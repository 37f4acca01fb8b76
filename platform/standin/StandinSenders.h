#pragma once

#include <cstdint>

#include "platform/Event.h"

namespace platform::standin {

// Senders as the plain event carries them: what its low-level input event names, 0 when it names
// none or the event has no low-level input event. Inline, as it runs for every scroll event.
class StandinSenders {
  public:
    std::uint64_t senderID(const Event& event) const {
        return event.hasHIDEvent ? event.senderID : 0;
    }
};

}  // namespace platform::standin
