// Long random streams of scroll and gesture events through the tap callback: every event comes
// back, only the six delta fields change, each to its exact negation, and exactly the axes that
// the device's kind, the choices and the system setting of that moment call for are flipped.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>

#include "support/EventInvariants.h"
#include "support/StandinTest.h"

namespace {

using namespace platform::standin;
using platform::Event;

class EventStreamTest : public StandinTest {};

TEST_F(EventStreamTest, RandomStreamKeepsEveryEventAndOnlyNegatesDeltas) {
    addAllToRegistry(p.registry);
    ScrollTap& tap = runningTap();
    std::mt19937_64 rng(20261218);
    const auto pick = [&](auto n) { return static_cast<decltype(n)>(rng() % n); };

    int flipped = 0;
    for (int i = 0; i < 20000; ++i) {
        if (pick(50u) == 0) {
            Prefs& prefs = Prefs::shared();
            prefs.setEnabled(pick(4u) != 0);
            prefs.setHorizontal(pick(2u) != 0);
            prefs.setMouseNatural(pick(3u) == 0);
            prefs.setTrackpadNatural(pick(3u) != 0);
        }
        if (pick(200u) == 0) {
            p.globalPreferences.set(std::string(platform::GlobalPreferences::naturalScrollingKey),
                                    pick(2u) == 0);
            p.distributedCenter.post(platform::GlobalPreferences::naturalScrollingChanged);
        }
        p.time.advance(static_cast<double>(pick(300u)) / 1000.0);
        Event event;
        std::uint32_t type = platform::EventType::scrollWheel;
        if (pick(5u) == 0) {
            type = platform::EventType::gesture;
            event = gestureEvent(pick(4));
            event.convertible = pick(10u) != 0;
        } else {
            const StandinDevice& device = allDevices[pick(allDevices.size())];
            event = scrollEvent(device, static_cast<std::int64_t>(rng()) >> pick(64u),
                                static_cast<std::int64_t>(rng()) >> pick(64u), pick(3) * 2,
                                pick(4) == 0 ? 1 : 0);
            event.setDoubleField(platform::Field::fixedPtDeltaAxis1, std::bit_cast<double>(rng()));
        }
        const Event before = event;
        Event* returned = ScrollTap::tapCallback(nullptr, type, &event, &tap);
        ASSERT_EQ(returned, &event);
        const testsupport::Change change = testsupport::compare(before, event);
        ASSERT_TRUE(change.onlyNegatedDeltas) << "event " << i;
        if (type == platform::EventType::gesture) {
            ASSERT_EQ(change.changedFields, 0);
        } else {
            // The decision worked out from scratch, against the device the classifier chose.
            const Prefs& prefs = Prefs::shared();
            const bool wanted = tap.classifier().last().source == Source::trackpad
                                    ? prefs.trackpadNatural()
                                    : prefs.mouseNatural();
            const bool flip = prefs.enabled() && wanted != tap.systemNatural();
            ASSERT_TRUE(
                testsupport::flippedExactly(before, event, flip, flip && prefs.horizontal()))
                << "event " << i;
            // What is published always describes the latest scroll event.
            ASSERT_EQ(tap.lastInverted(), flip) << "event " << i;
            ASSERT_EQ(tap.lastDevice()->name, tap.classifier().last().name) << "event " << i;
        }
        if (change.changedFields > 0) ++flipped;
    }
    EXPECT_GT(flipped, 1000);  // the stream did exercise flips
}

}  // namespace
