#pragma once

#include <optional>
#include <vector>

namespace platform {

// Desktop coordinates in points, in one global space for every display: the origin is the top
// left of the primary display and y grows downwards, as Qt has it. (macOS puts the origin at the
// bottom left with y upwards; centring a window reads the same in both, and the containment
// rule below is the macOS one turned over.)
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double midX() const { return x + width * 0.5; }
    double midY() const { return y + height * 0.5; }
    // Left and top edges belong to the rectangle, right and bottom ones do not, so a point on
    // the line between two side-by-side displays lies on exactly one of them.
    bool contains(Point p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

struct Screen {
    Rect frame;         // the whole display
    Rect visibleFrame;  // without the menu bar and the Dock (panels, on other desktops)
    bool operator==(const Screen&) const = default;
};

// The displays and the pointer.
class Screens {
  public:
    virtual ~Screens() = default;
    virtual Point mouseLocation() = 0;
    // In the platform's order.
    virtual std::vector<Screen> screens() = 0;
    // The platform's main display; none when there is no display at all.
    virtual std::optional<Screen> mainScreen() = 0;
};

}  // namespace platform
