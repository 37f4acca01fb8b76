#pragma once

#include <array>
#include <cstdint>

namespace platform::hotpath {

// A session event of the stand-ins and of every test build. Field reads and writes are plain
// array accesses so that the tap callback stays in constant time; integer and double views of a
// field are kept apart, as the numbered fields we touch are only ever read in one of the two
// forms. The sender and touches ride along as data that the stand-ins read and tests set.
struct PlainEvent {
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

    bool operator==(const PlainEvent&) const = default;
};

}  // namespace platform::hotpath
