#pragma once

#include <optional>
#include <vector>

#include "platform/Screens.h"

namespace platform::macos {

// The displays, turned into the top-left, y-down space of `platform::Screens`: the system puts
// the origin at the bottom left of the primary display with y upwards.
class MacScreens final : public Screens {
  public:
    Point mouseLocation() override;
    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;
};

}  // namespace platform::macos
