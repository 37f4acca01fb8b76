// The numbers the pipeline and the stand-ins share with the system (platform/Event.h,
// platform/EventTapService.h) must be the system's own: compared here, at compile time, with the
// SDK's constants on a Mac, and with our declarations and GNUstep's where the sources are only
// checked. A wrong number would otherwise compile and flip the wrong field.
#include "platform/Event.h"
#include "platform/EventTapService.h"
#include "platform/apple/SystemObjC.h"

namespace platform::macos {

// Event types, and the tap's mask of them.
static_assert(EventType::scrollWheel == kCGEventScrollWheel);
static_assert(EventType::gesture == NSEventTypeGesture);
static_assert(EventType::tapDisabledByTimeout == kCGEventTapDisabledByTimeout);
static_assert(EventType::tapDisabledByUserInput == kCGEventTapDisabledByUserInput);
static_assert(Tap::maskFor(EventType::scrollWheel) == CGEventMaskBit(kCGEventScrollWheel));
static_assert(Tap::maskFor(EventType::gesture) == NSEventMaskGesture);

// Where and how the tap is installed.
static_assert(Tap::sessionEventTap == static_cast<int>(kCGSessionEventTap));
static_assert(Tap::headInsertEventTap == static_cast<int>(kCGHeadInsertEventTap));
static_assert(Tap::optionDefault == static_cast<int>(kCGEventTapOptionDefault));

// The scroll-wheel fields.
static_assert(Field::deltaAxis1 == static_cast<int>(kCGScrollWheelEventDeltaAxis1));
static_assert(Field::deltaAxis2 == static_cast<int>(kCGScrollWheelEventDeltaAxis2));
static_assert(Field::isContinuous == static_cast<int>(kCGScrollWheelEventIsContinuous));
static_assert(Field::fixedPtDeltaAxis1 == static_cast<int>(kCGScrollWheelEventFixedPtDeltaAxis1));
static_assert(Field::fixedPtDeltaAxis2 == static_cast<int>(kCGScrollWheelEventFixedPtDeltaAxis2));
static_assert(Field::pointDeltaAxis1 == static_cast<int>(kCGScrollWheelEventPointDeltaAxis1));
static_assert(Field::pointDeltaAxis2 == static_cast<int>(kCGScrollWheelEventPointDeltaAxis2));
static_assert(Field::scrollPhase == static_cast<int>(kCGScrollWheelEventScrollPhase));
static_assert(Field::momentumPhase == static_cast<int>(kCGScrollWheelEventMomentumPhase));

// The touch phases asked for on a gesture.
static_assert(TouchPhase::began == NSTouchPhaseBegan);
static_assert(TouchPhase::moved == NSTouchPhaseMoved);
static_assert(TouchPhase::stationary == NSTouchPhaseStationary);
static_assert(TouchPhase::ended == NSTouchPhaseEnded);
static_assert(TouchPhase::cancelled == NSTouchPhaseCancelled);
static_assert(TouchPhase::touching == NSTouchPhaseTouching);

}  // namespace platform::macos
