#pragma once

// The event type the pipeline works on, chosen at compile time so that no field access costs a
// virtual call.
//
// What the pipeline (pipeline/Classifier, pipeline/ScrollTap) may use of `platform::Event`:
//   std::int64_t integerField(int field) const;
//   void setIntegerField(int field, std::int64_t value);
//   double doubleField(int field) const;
//   void setDoubleField(int field, double value);
// and nothing else. Gestures go through `EventTapService::touchesMatching(const Event&, mask)`, and
// the sender through `SenderSource` (platform/Services.h), so neither needs more members here.
//
// A Mac build may ask for the plain struct with FLIPWRIGHT_STANDIN_EVENTS, to run the core tests
// on the stand-ins there.
//
// Linux and every test build: the plain struct below, with the fields in arrays and the sender
// and touches carried as data that the stand-ins read and tests set directly.
//
// macOS: platform/macos/MacEvent.h declares `platform::macos::MacEvent`, a value wrapper around
// the system's event reference (`CGEventRef`, not retained). Each of the four members above is
// exactly one call of CGEventGetIntegerValueField, CGEventSetIntegerValueField,
// CGEventGetDoubleValueField or CGEventSetDoubleValueField, defined inline in the header. It also
// has `CGEventRef ref() const` for the Mac services (touches, sender). The Mac tap service's
// callback wraps the system's event in a MacEvent on its stack, hands our `TapCallback` its
// address and returns the system's event it received, so the pointer never outlives the call.
//
// Field numbers, event types and touch phases are the system's and shared by both.

#include <array>
#include <cstdint>

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
#include "platform/macos/MacEvent.h"
#endif

namespace platform {

// Event types as the session tap reports them.
namespace EventType {
inline constexpr std::uint32_t scrollWheel = 22;
inline constexpr std::uint32_t gesture = 29;
inline constexpr std::uint32_t tapDisabledByTimeout = 0xFFFFFFFE;
inline constexpr std::uint32_t tapDisabledByUserInput = 0xFFFFFFFF;
}  // namespace EventType

// Numbered scroll-wheel fields.
namespace Field {
inline constexpr int deltaAxis1 = 11;
inline constexpr int deltaAxis2 = 12;
inline constexpr int isContinuous = 88;
inline constexpr int fixedPtDeltaAxis1 = 93;
inline constexpr int fixedPtDeltaAxis2 = 94;
inline constexpr int pointDeltaAxis1 = 96;
inline constexpr int pointDeltaAxis2 = 97;
inline constexpr int scrollPhase = 99;
inline constexpr int momentumPhase = 123;
}  // namespace Field

// Phases of a touch on a multi-touch surface, as a bit mask.
namespace TouchPhase {
inline constexpr std::uint32_t began = 1;
inline constexpr std::uint32_t moved = 2;
inline constexpr std::uint32_t stationary = 4;
inline constexpr std::uint32_t ended = 8;
inline constexpr std::uint32_t cancelled = 16;
inline constexpr std::uint32_t touching = began | moved | stationary;
}  // namespace TouchPhase

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
using Event = macos::MacEvent;
#else
// A session event. Field reads and writes are plain array accesses so that the tap callback
// stays in constant time; integer and double views of a field are kept apart, as the numbered
// fields we touch are only ever read in one of the two forms.
struct Event {
    static constexpr int fieldCount = 128;
    static constexpr int maxTouches = 16;

    std::array<std::int64_t, fieldCount> ints{};
    std::array<double, fieldCount> doubles{};

    // What the low-level input event inside it names as its sender; 0 when it names none.
    bool hasHIDEvent = false;
    std::uint64_t senderID = 0;

    // Gesture events: whether the event converts to an application-level event, and the phase
    // of each touch on the surface.
    bool convertible = true;
    int touchCount = 0;
    std::array<std::uint32_t, maxTouches> touchPhases{};

    std::int64_t integerField(int field) const { return ints[static_cast<unsigned>(field)]; }
    void setIntegerField(int field, std::int64_t value) {
        ints[static_cast<unsigned>(field)] = value;
    }
    double doubleField(int field) const { return doubles[static_cast<unsigned>(field)]; }
    void setDoubleField(int field, double value) { doubles[static_cast<unsigned>(field)] = value; }

    bool operator==(const Event&) const = default;
};
#endif

}  // namespace platform
