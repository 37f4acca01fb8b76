#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/Event.h"

namespace testsupport {

inline constexpr std::array<int, 6> deltaFields{
    platform::Field::deltaAxis1,        platform::Field::deltaAxis2,
    platform::Field::fixedPtDeltaAxis1, platform::Field::fixedPtDeltaAxis2,
    platform::Field::pointDeltaAxis1,   platform::Field::pointDeltaAxis2};

struct Change {
    bool onlyNegatedDeltas = true;
    int changedFields = 0;
};

// The tap's negation of an integer delta.
inline std::int64_t negatedDelta(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::min()
               ? std::numeric_limits<std::int64_t>::max()
               : -value;
}

inline bool isDeltaField(int field) {
    for (int f : deltaFields)
        if (f == field) return true;
    return false;
}

// Compares an event before and after the tap: anything but a delta field must be untouched, and
// a delta field either untouched or exactly negated (doubles in the sign bit alone; the most
// negative integer becomes the most positive one).
inline Change compare(const platform::Event& before, const platform::Event& after) {
    Change c;
    for (int field = 0; field < platform::Event::fieldCount; ++field) {
        const auto i = static_cast<unsigned>(field);
        const std::int64_t b = before.ints[i], a = after.ints[i];
        const auto db = std::bit_cast<std::uint64_t>(before.doubles[i]);
        const auto da = std::bit_cast<std::uint64_t>(after.doubles[i]);
        if (a != b || db != da) {
            if (!isDeltaField(field)) {
                c.onlyNegatedDeltas = false;
                continue;
            }
            ++c.changedFields;
            const bool intOk = a == b || a == negatedDelta(b);
            const bool doubleOk = da == db || da == (db ^ (std::uint64_t{1} << 63));
            if (!intOk || !doubleOk) c.onlyNegatedDeltas = false;
        }
    }
    const bool restSame =
        before.hasHIDEvent == after.hasHIDEvent && before.senderID == after.senderID &&
        before.convertible == after.convertible && before.touchCount == after.touchCount &&
        before.touchPhases == after.touchPhases;
    if (!restSame) c.onlyNegatedDeltas = false;
    return c;
}

// Whether the tap flipped exactly the axes it should have: each delta field of a flipped axis is
// the negation of its old value (see `compare`), each of an axis left alone keeps it. Together
// with `compare`, which checks every other field, this pins the event down completely.
inline bool flippedExactly(const platform::Event& before, const platform::Event& after,
                           bool vertical, bool horizontal) {
    for (int axis = 0; axis < 2; ++axis) {
        const bool flip = axis == 0 ? vertical : horizontal;
        for (int first : {platform::Field::deltaAxis1, platform::Field::pointDeltaAxis1}) {
            const auto i = static_cast<unsigned>(first + axis);
            const std::int64_t b = before.ints[i];
            if (after.ints[i] != (flip ? negatedDelta(b) : b)) return false;
        }
        const auto i = static_cast<unsigned>(platform::Field::fixedPtDeltaAxis1 + axis);
        const std::uint64_t sign = flip ? std::uint64_t{1} << 63 : 0;
        if (std::bit_cast<std::uint64_t>(after.doubles[i]) !=
            (std::bit_cast<std::uint64_t>(before.doubles[i]) ^ sign)) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
