#pragma once

#include <QPalette>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QRect;
class QWidget;

// One picture for the documentation. The tool takes the pictures one after another: each sets up
// its own state from nothing, shows what it pictures, saves it and cleans up after itself.
struct Picture {
    // Where the picture is drawn: views alone draw the same everywhere on Qt's offscreen
    // platform; the menu-bar item needs a display with a system tray.
    enum class Screen { offscreen, display };

    std::string name;  // the file's name without ".png"
    std::string set;   // the group a person asks for by name: "settings", "menu", ...
    Screen screen = Screen::offscreen;
    // Saves the picture as PNG into `file`, then calls `done` with whether it did.
    std::function<void(const QString& file, std::function<void(bool)> done)> take;
};

// The sets, each in its own file.
std::vector<Picture> settingsPictures();
std::vector<Picture> setupPictures();
std::vector<Picture> programPictures();

// A view's states drawn offscreen, each in the light and then the dark palette, as
// "<set>-<state>-light" and "<set>-<state>-dark".
std::vector<Picture> inBothPalettes(const std::string& set, const std::vector<std::string>& states,
                                    const std::function<bool(std::size_t, const QString&)>& render);
// The same over a table of states, each with a `name`.
template <typename State, std::size_t count>
std::vector<Picture> inBothPalettes(const std::string& set, const State (&states)[count],
                                    bool (*render)(const State&, const QString&)) {
    std::vector<std::string> names;
    for (const State& state : states)
        names.emplace_back(state.name);
    return inBothPalettes(set, names, [&states, render](std::size_t i, const QString& file) {
        return render(states[i], file);
    });
}

// The widget as it paints itself (works on every platform, offscreen too).
bool saveWidget(QWidget& widget, const QString& file);
// That area of the screen as the display shows it, with whatever lies on top; false where the
// platform cannot read the screen.
bool saveScreenArea(const QRect& area, const QString& file);
// Lets the event loop run (and paint) for a while, then calls `then`.
void afterPainting(std::function<void()> then, int milliseconds = 400);
