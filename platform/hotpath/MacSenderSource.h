#pragma once

#include <cstdint>

#include "platform/hotpath/MacEvent.h"

namespace platform::hotpath {

// The sender of a scroll event, from the low-level input event inside it. The two private
// functions that name it (CGEventCopyIOHIDEvent, IOHIDEventGetSenderID) are looked up by name
// once per process; without them every event answers 0 and classification falls back on the
// event's own fields. The copied low-level event is released before the answer returns.
class MacSenderSource {
  public:
    std::uint64_t senderID(const MacEvent& event) const;

    // Whether both private functions were found in the loaded images.
    static bool available();
};

}  // namespace platform::hotpath
