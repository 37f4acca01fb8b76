#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class MenuBarItem;
class QWidget;
class StandinSessionWindow;
namespace platform::qt {
class StandinSession;
}

// Pictures of the program's surfaces for the documentation: `--screenshot NAME FILE` launches
// as usual, runs the step called NAME once the program has settled, writes FILE as PNG and
// quits. Each surface adds its own step to the table in Screenshots.cpp.
namespace Screenshots {

inline constexpr const char* flag = "--screenshot";

struct Context {
    MenuBarItem* menuBarItem = nullptr;  // null without a system tray
    StandinSessionWindow* session = nullptr;
    platform::qt::StandinSession* standin = nullptr;
};

// A step shows what it pictures, then calls `done` with the saved result.
using Step = std::function<void(Context&, const QString& file, std::function<void(bool)> done)>;

std::vector<std::string> names();
// False when there is no step of that name.
bool run(const std::string& name, Context& context, const QString& file,
         std::function<void(bool)> done);

// Helpers for steps.
// The widget as it paints itself (works on every platform, offscreen too).
bool saveWidget(QWidget& widget, const QString& file);
// That area of the screen as the display shows it, with whatever lies on top; falls back to
// nothing (false) where the platform cannot read the screen.
bool saveScreenArea(const QRect& area, const QString& file);
// Waits for the event loop to paint, then calls `then`.
void afterPainting(std::function<void()> then, int milliseconds = 400);

}  // namespace Screenshots
