#include <gtest/gtest.h>

#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "support/StandinTest.h"

#include <QWidget>
#include <cmath>

namespace {

using platform::Screen;

// The primary display with the menu bar, and a second one to its right, a little higher.
const Screen primary{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
const Screen secondary{{1440, -100, 1920, 1080}, {1440, -100, 1920, 1040}};

class SettingsWindowTest : public StandinTest {
  protected:
    SettingsWindowTest() {
        p.accessibility.trusted = true;
        p.screens.displays = {primary, secondary};
        p.screens.main = 0;
    }
    // The window is static state. Without this the next test would find it already built, and its
    // first show() would not be a first one.
    ~SettingsWindowTest() override { SettingsWindow::resetForTesting(); }

    // Where the window's frame lands, to the nearest whole point Qt can place it on. Before its
    // first showing the window has no title bar yet, and its frame is its content.
    static QPoint centredOn(const Screen& s, QSize frame = QSize(520, 640)) {
        // For the primary display x is 720 - 260 = 460 and y is 462.5 - 320 = 142.5, which lround
        // takes away from zero to 143. For the second one the result is 2400 - 260 = 2140 and 420
        // - 320 = 100.
        return QPoint(int(std::lround(s.visibleFrame.midX() - frame.width() * 0.5)),
                      int(std::lround(s.visibleFrame.midY() - frame.height() * 0.5)));
    }
};

TEST_F(SettingsWindowTest, FirstShowBuildsTheWindowOnTheDisplayUnderThePointer) {
    p.screens.pointer = {2500, 300};
    SettingsWindow::show();
    QWidget* window = SettingsWindow::window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Flipwright");
    EXPECT_EQ(window->size(), QSize(520, 640));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->pos(), centredOn(secondary));
    EXPECT_EQ(p.application.activations, 1);
}

TEST_F(SettingsWindowTest, PointerOutsideEveryDisplayUsesTheMainOne) {
    p.screens.pointer = {-400, -400};
    SettingsWindow::show();
    EXPECT_EQ(SettingsWindow::window()->pos(), centredOn(primary));
}

TEST_F(SettingsWindowTest, AVisibleWindowStaysWhereItIsAndOnlyComesForward) {
    p.screens.pointer = {2500, 300};
    SettingsWindow::show();
    QWidget* window = SettingsWindow::window();
    SettingsView* view = SettingsWindow::view();
    p.screens.pointer = {100, 100};
    // The pointer is on the primary display by now, so recentring during these calls would show as
    // a changed position.
    for (int i = 0; i < 5; ++i)
        SettingsWindow::show();
    EXPECT_EQ(SettingsWindow::window(), window);
    EXPECT_EQ(SettingsWindow::view(), view);
    EXPECT_EQ(window->pos(), centredOn(secondary));
    // One activation from the first show and five from the loop.
    EXPECT_EQ(p.application.activations, 6);
}

TEST_F(SettingsWindowTest, ClosingHidesAndTheNextShowRecentresTheSameWindow) {
    p.screens.pointer = {100, 100};
    SettingsWindow::show();
    QWidget* window = SettingsWindow::window();
    SettingsView* view = SettingsWindow::view();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SettingsWindow::window(), window);

    p.screens.pointer = {3000, 900};
    SettingsWindow::show();
    EXPECT_EQ(SettingsWindow::window(), window);
    EXPECT_EQ(SettingsWindow::view(), view);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), centredOn(secondary, window->frameGeometry().size()));
}

TEST_F(SettingsWindowTest, NoDisplayLeavesTheWindowWhereItIs) {
    p.screens.displays.clear();
    // main is an index into displays, so it has to go along with the emptied list.
    p.screens.main.reset();
    SettingsWindow::show();
    QWidget* window = SettingsWindow::window();
    const QPoint before = window->pos();
    // Closing first matters: a window still visible would keep its place whether or not a display
    // exists.
    window->close();
    SettingsWindow::show();
    EXPECT_EQ(window->pos(), before);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
