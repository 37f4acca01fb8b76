#include "platform/apple/SystemObjC.h"
#include "platform/macos/MacEventTap.h"

namespace platform::macos {

// Only the application-level event knows the touches on the surface.
std::optional<int> MacEventTap::touchesMatching(const Event& event, std::uint32_t phaseMask) {
    if (event.ref() == nullptr) return std::nullopt;
    @autoreleasepool {
        NSEvent* converted = [NSEvent eventWithCGEvent:event.ref()];
        // Asking any other kind of event for its touches raises an exception.
        if (converted == nil || converted.type != NSEventTypeGesture) return std::nullopt;
        NSSet<NSTouch*>* touches =
            [converted touchesMatchingPhase:static_cast<NSTouchPhase>(phaseMask) inView:nil];
        return static_cast<int>(touches.count);
    }
}

}  // namespace platform::macos
