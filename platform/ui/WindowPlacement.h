#pragma once

#include <optional>

#include "platform/Screens.h"

namespace platform::ui {

// Where a window of `width` by `height` goes when it is shown: centred on the visible area of
// the display under the pointer (the first, in the platform's order, whose frame contains it),
// else on the main display. None when there is no display to go on: the window stays put.
// The origin is the window's frame corner nearest the coordinates' origin; it is not rounded.
std::optional<Point> centredPlacement(Screens& screens, double width, double height);

}  // namespace platform::ui
