#include "platform/macos/MacScreens.h"

#include "platform/apple/SystemObjC.h"

namespace platform::macos {

namespace {

// The height of the primary display, whose bottom left is the system's origin.
double primaryHeight() {
    NSArray<NSScreen*>* all = NSScreen.screens;
    return all.count > 0 ? [all objectAtIndex:0].frame.size.height : 0;
}

Rect flipped(NSRect r, double height) {
    return Rect{r.origin.x, height - (r.origin.y + r.size.height), r.size.width, r.size.height};
}

Screen screenOf(NSScreen* screen, double height) {
    return Screen{flipped(screen.frame, height), flipped(screen.visibleFrame, height)};
}

}  // namespace

Point MacScreens::mouseLocation() {
    const NSPoint p = NSEvent.mouseLocation;
    return Point{p.x, primaryHeight() - p.y};
}

std::vector<Screen> MacScreens::screens() {
    std::vector<Screen> result;
    NSArray<NSScreen*>* all = NSScreen.screens;
    const double height = primaryHeight();
    for (NSUInteger i = 0; i < all.count; ++i) {
        result.push_back(screenOf([all objectAtIndex:i], height));
    }
    return result;
}

std::optional<Screen> MacScreens::mainScreen() {
    NSScreen* main = NSScreen.mainScreen;
    if (main == nil) return std::nullopt;
    return screenOf(main, primaryHeight());
}

}  // namespace platform::macos
