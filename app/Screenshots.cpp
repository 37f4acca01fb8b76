/*
 * Looks up a named step, brings its surface on screen and saves a picture of it as PNG. Steps run
 * on the event loop: they show something, return, and finish in an afterPainting callback that
 * saves the file and reports through done. The context and the objects it points to must therefore
 * outlive run.
 */
#include "app/Screenshots.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <map>

#include "app/MenuBarItem.h"
#include "app/StandinSessionWindow.h"
#include "pipeline/ScrollTap.h"
#include "platform/qt/StandinSession.h"

namespace Screenshots {

namespace {

// The menu opened under the menu-bar item, with the item itself in the picture when the
// display can be read; else the menu alone.
void menu(Context& c, const QString& file, std::function<void(bool)> done) {
    if (c.menuBarItem == nullptr) return done(false);
    MenuBarItem& item = *c.menuBarItem;
    item.popUp();
    afterPainting([&item, file, done] {
        QMenu& m = item.menu();
        QRect area = m.geometry();
        if (item.icon().geometry().isValid()) area = area.united(item.icon().geometry());
        // The margin is 24 pixels at the sides and below, 8 above: a 200x300 area at (100, 30)
        // becomes 248x332 at (76, 22). The widget is grabbed only if the screen picture fails.
        const bool saved =
            saveScreenArea(area.adjusted(-24, -8, 24, 24), file) || saveWidget(m, file);
        m.hide();
        done(saved);
    });
}

// The same after Accessibility was granted and the trackpad scrolled.
void menuAfterScroll(Context& c, const QString& file, std::function<void(bool)> done) {
    if (c.standin == nullptr || c.session == nullptr) return done(false);
    c.standin->setTrusted(true);
    ScrollTap::shared().start();
    c.session->scroll(platform::standin::builtInTrackpad, StandinSessionWindow::Direction::up);
    // menu waits again after opening, so with the default delay the picture comes about 800 ms
    // after the scroll.
    afterPainting([&c, file, done] { menu(c, file, done); });
}

void session(Context& c, const QString& file, std::function<void(bool)> done) {
    if (c.session == nullptr) return done(false);
    StandinSessionWindow& w = *c.session;
    w.present();
    // Something in the log, so the picture shows what the window is for: a mouse flipped.
    if (c.standin != nullptr) c.standin->setTrusted(true);
    ScrollTap::shared().start();
    w.scroll(platform::standin::usbMouse, StandinSessionWindow::Direction::down);
    afterPainting([&w, file, done] { done(saveWidget(w, file)); });
}

// Both names and run read this table, so an entry here is enough to add a step. The map keeps the
// names sorted.
const std::map<std::string, Step>& steps() {
    static const std::map<std::string, Step> table{
        {"menu", menu},
        {"menu-after-scroll", menuAfterScroll},
        {"session", session},
    };
    return table;
}

}  // namespace

std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const auto& [name, step] : steps())
        all.push_back(name);
    return all;
}

// True means the step was found, not that a picture was saved; that result reaches done, at once
// if a needed surface is null, otherwise later. When this returns false, done is not called.
bool run(const std::string& name, Context& context, const QString& file,
         std::function<void(bool)> done) {
    const auto it = steps().find(name);
    if (it == steps().end()) return false;
    it->second(context, file, std::move(done));
    return true;
}

bool saveWidget(QWidget& widget, const QString& file) {
    return widget.grab().save(file, "PNG");
}

bool saveScreenArea(const QRect& area, const QString& file) {
    if (QGuiApplication::platformName() != "xcb") return false;
    QScreen* screen = QGuiApplication::screenAt(area.center());
    // The centre may lie on no screen, for instance in a gap between two displays.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    // The margins can reach past the screen's edge, so they are cut off here. grabWindow counts
    // from the screen's own corner: on a screen starting at x = 1920, a global x of 2000 becomes
    // 80.
    const QRect clipped = area.intersected(screen->geometry());
    const QPixmap shot =
        screen->grabWindow(0, clipped.x() - screen->geometry().x(),
                           clipped.y() - screen->geometry().y(), clipped.width(), clipped.height());
    return !shot.isNull() && shot.save(file, "PNG");
}

// Returns at once. The wait is a fixed time, not a signal that painting is done, so a slow surface
// needs a larger value.
void afterPainting(std::function<void()> then, int milliseconds) {
    QTimer::singleShot(milliseconds, qApp, std::move(then));
}

}  // namespace Screenshots
