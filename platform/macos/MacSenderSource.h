#pragma once

#include <cstdint>

#include "platform/Event.h"

namespace platform::macos {

// The sender of a scroll event, from the low-level input event inside it. The two private
// functions that name it are looked up by name once per process; without them every event
// answers 0 and classification falls back on the event's own fields.
class MacSenderSource {
  public:
    std::uint64_t senderID(const Event& event) const;

    // Whether both private functions were found in the loaded images.
    static bool available();
};

}  // namespace platform::macos
