#pragma once

#include <cstdint>

#include "platform/hotpath/PlainEvent.h"

namespace platform::hotpath {

// Senders as the plain event carries them: what its low-level input event names, 0 when it names
// none or the event has no low-level input event. Inline, as it runs for every scroll event.
class PlainSenderSource {
  public:
    std::uint64_t senderID(const PlainEvent& event) const {
        return event.hasHIDEvent ? event.senderID : 0;
    }
};

}  // namespace platform::hotpath
