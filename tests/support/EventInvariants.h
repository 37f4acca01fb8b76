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
            const bool intOk = a == b || (b == std::numeric_limits<std::int64_t>::min()
                                              ? a == std::numeric_limits<std::int64_t>::max()
                                              : a == -b);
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

}  // namespace testsupport
