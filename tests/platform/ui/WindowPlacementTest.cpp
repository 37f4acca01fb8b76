#include <gtest/gtest.h>

#include "platform/standin/StandinScreens.h"
#include "platform/ui/WindowPlacement.h"

namespace {

using platform::Point;
using platform::Screen;
using platform::ui::centredPlacement;

// The primary display with the menu bar, and a second one to its right, a little higher.
const Screen primary{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
// The visible area is 40 shorter than the frame, so its vertical centre is -100 + 1040 / 2 = 420,
// not 440.
const Screen secondary{{1440, -100, 1920, 1080}, {1440, -100, 1920, 1040}};

TEST(WindowPlacement, CentresOnTheVisibleAreaUnderThePointerWithoutRounding) {
    platform::standin::StandinScreens screens;
    screens.displays = {primary, secondary};
    struct Case {
        const char* what;
        Point pointer;
        // An index into screens.displays, so 1 makes the secondary display the main one.
        std::optional<std::size_t> main;
        std::optional<Point> origin;
    } cases[] = {
        {.what = "on the primary display",
         .pointer = {10, 10},
         .main = 0,
         .origin = Point{720 - 260.5, 462.5 - 320.25}},
        {.what = "on the secondary display",
         .pointer = {2000, 500},
         .main = 0,
         .origin = Point{2400 - 260.5, 420 - 320.25}},
        {.what = "on the shared edge: the right-hand display's",
         .pointer = {1440, 300},
         .main = 0,
         .origin = Point{2400 - 260.5, 420 - 320.25}},
        {.what = "outside every display: the main one",
         .pointer = {-50, 5000},
         .main = 1,
         .origin = Point{2400 - 260.5, 420 - 320.25}},
        {.what = "outside, no main display: stays put",
         .pointer = {-50, 5000},
         .main = std::nullopt,
         .origin = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.pointer = c.pointer;
        screens.main = c.main;
        // Half of 521 by 640.5 is 260.5 by 320.25, so the primary case expects exactly (459.5,
        // 142.25).
        EXPECT_EQ(centredPlacement(screens, 521, 640.5), c.origin);
    }
}

TEST(WindowPlacement, ReadsThePointerAfreshForEachDisplay) {
    platform::standin::StandinScreens screens;
    screens.displays = {primary, secondary};
    screens.pointer = {2000, 500};
    centredPlacement(screens, 100, 100);
    // The pointer is on the second display, so both are examined, with one read for each.
    EXPECT_EQ(screens.pointerReads, 2);
}

}  // namespace
