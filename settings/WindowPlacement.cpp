#include "settings/WindowPlacement.h"

std::optional<platform::Point> centredPlacement(platform::Screens& screens, double width,
                                                double height) {
    std::optional<platform::Screen> chosen;
    for (const platform::Screen& screen : screens.screens()) {
        // The pointer may move while the displays are walked; each test reads it anew.
        if (screen.frame.contains(screens.mouseLocation())) {
            chosen = screen;
            break;
        }
    }
    if (!chosen) chosen = screens.mainScreen();
    if (!chosen) return std::nullopt;
    const platform::Rect& area = chosen->visibleFrame;
    return platform::Point{area.midX() - width * 0.5, area.midY() - height * 0.5};
}
