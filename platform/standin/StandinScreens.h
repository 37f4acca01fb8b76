#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Screens.h"

namespace platform::standin {

// Displays and a pointer that tests place where they like. By default one 1440 by 900 display
// with a 25-point menu bar, the pointer in its middle.
class StandinScreens final : public Screens {
  public:
    Point mouseLocation() override {
        ++pointerReads;
        return pointer;
    }
    std::vector<Screen> screens() override { return displays; }
    std::optional<Screen> mainScreen() override {
        if (!main || *main >= displays.size()) return std::nullopt;
        return displays[*main];
    }

    // Controls.
    std::vector<Screen> displays{{{0, 0, 1440, 900}, {0, 25, 1440, 875}}};
    std::optional<std::size_t> main = 0;  // index into `displays`; none for no main display
    Point pointer{720, 450};
    int pointerReads = 0;
};

}  // namespace platform::standin
