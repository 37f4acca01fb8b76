#include "platform/ui/WindowPlacement.h"

namespace platform::ui {

std::optional<Point> centredPlacement(Screens& screens, double width, double height) {
    std::optional<Screen> chosen;
    for (const Screen& screen : screens.screens()) {
        // The pointer may move while the displays are walked; each test reads it anew.
        if (screen.frame.contains(screens.mouseLocation())) {
            chosen = screen;
            break;
        }
    }
    if (!chosen) chosen = screens.mainScreen();
    if (!chosen) return std::nullopt;
    const Rect& area = chosen->visibleFrame;
    return Point{area.midX() - width * 0.5, area.midY() - height * 0.5};
}

}  // namespace platform::ui
