#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/PushButton.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"
#include "setup/SetupWindow.h"
#include "support/StandinTest.h"

namespace {

class SetupWindowTest : public StandinTest {
  protected:
    SetupWindowTest() { p.bundle.path = "/Users/tester/Downloads/Flipwright.app"; }
    ~SetupWindowTest() override {
        SetupWindow::resetForTesting();
        dropDeferred();
    }
    void turn() { p.time.runDue(); }
    // Windows dropped from the slots go on the next event-loop turn.
    static void dropDeferred() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static platform::ui::PushButton* button(const char* title) {
        for (platform::ui::PushButton* b : SetupWindow::view()->buttons())
            if (b->text() == title) return b;
        ADD_FAILURE() << "no button " << title;
        return nullptr;
    }
};

TEST_F(SetupWindowTest, BuildsATitledClosableFixedWindowCentredAboveTheMiddle) {
    SetupWindow::show(Step::move);
    QWidget* w = SetupWindow::window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Welcome to Flipwright");
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->width(), 460);
    EXPECT_EQ(w->size(), SetupWindow::view()->size());
    // The stand-in display: 1440 by 875 visible below a 25-point menu bar.
    EXPECT_EQ(w->x(), 720 - 230);
    EXPECT_EQ(w->y(), static_cast<int>(std::lround(25 + (875 - w->height()) / 3.0)));
    EXPECT_EQ(p.application.activations, 1);
    EXPECT_EQ(SetupWindow::model()->step(), Step::move);
}

TEST_F(SetupWindowTest, ReuseSwitchesAVisibleWindowToTheStepWithoutAnimation) {
    SetupWindow::show(Step::move);
    QWidget* w = SetupWindow::window();
    SetupModel* m = SetupWindow::model();
    SetupWindow::show(Step::permission);
    EXPECT_EQ(SetupWindow::window(), w);
    EXPECT_EQ(SetupWindow::model(), m);
    EXPECT_EQ(m->step(), Step::permission);
    turn();
    EXPECT_EQ(SetupWindow::view()->description().card.step, Step::permission);
    EXPECT_FALSE(SetupWindow::view()->stage().isTransitioning());
    EXPECT_EQ(p.application.activations, 2);

    // The step it already shows: nothing changes but the window comes forward.
    const int evaluations = SetupWindow::view()->evaluations();
    SetupWindow::show(Step::permission);
    turn();
    EXPECT_EQ(SetupWindow::view()->evaluations(), evaluations);
    EXPECT_EQ(p.application.activations, 3);
}

TEST_F(SetupWindowTest, ReuseLeavesAFinishedSetupAtDone) {
    SetupWindow::show(Step::login);
    SetupWindow::model()->setStep(Step::done);
    SetupWindow::show(Step::permission);
    EXPECT_EQ(SetupWindow::model()->step(), Step::done);
    EXPECT_EQ(p.application.activations, 2);
}

TEST_F(SetupWindowTest, AWindowClosedByItsTitleBarIsRebuiltWithANewModel) {
    const int timersBefore = p.time.activeTimers();
    SetupWindow::show(Step::move);
    QPointer<QWidget> first = SetupWindow::window();
    std::weak_ptr<SetupModel> firstModel = SetupWindow::model()->shared_from_this();
    EXPECT_EQ(p.time.activeTimers(), timersBefore + 1);

    first->close();  // the title bar's close button: hidden, still kept, still polling
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(SetupWindow::window(), first.data());
    EXPECT_FALSE(firstModel.expired());

    first->move(5, 5);
    SetupWindow::show(Step::permission);
    EXPECT_NE(SetupWindow::window(), first.data());
    EXPECT_EQ(SetupWindow::model()->step(), Step::permission);
    EXPECT_NE(SetupWindow::window()->pos(), QPoint(5, 5));  // centred again
    dropDeferred();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstModel.expired());
    EXPECT_EQ(p.time.activeTimers(), timersBefore + 1);  // the old model's poll has stopped
}

TEST_F(SetupWindowTest, CloseEmptiesBothSlotsAndShowBuildsAnew) {
    SetupWindow::show(Step::move);
    QPointer<QWidget> first = SetupWindow::window();
    SetupWindow::close();
    EXPECT_EQ(SetupWindow::window(), nullptr);
    EXPECT_EQ(SetupWindow::model(), nullptr);
    SetupWindow::show(Step::login);
    ASSERT_NE(SetupWindow::window(), nullptr);
    EXPECT_NE(SetupWindow::window(), first.data());
    EXPECT_EQ(SetupWindow::model()->step(), Step::login);
}

TEST_F(SetupWindowTest, DoneClosesTheWindowAndOpenSettingsAlsoCallsWhatItWasHanded) {
    int settingsShown = 0;
    SetupWindow::setShowSettings([&] { ++settingsShown; });
    SetupWindow::show(Step::done);
    QPointer<QWidget> setup = SetupWindow::window();
    QTest::mouseClick(button("Open settings"), Qt::LeftButton);
    EXPECT_EQ(SetupWindow::window(), nullptr);
    EXPECT_EQ(SetupWindow::model(), nullptr);
    ASSERT_FALSE(setup.isNull());  // gone on the next turn, not inside its own button
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(settingsShown, 1);
    dropDeferred();
    EXPECT_TRUE(setup.isNull());

    SetupWindow::show(Step::done);
    QTest::mouseClick(button("Done"), Qt::LeftButton);
    EXPECT_EQ(SetupWindow::window(), nullptr);
    EXPECT_EQ(settingsShown, 1);
}

TEST_F(SetupWindowTest, TheWindowFollowsTheCardsHeight) {
    SetupWindow::show(Step::permission);
    QWidget* w = SetupWindow::window();
    const int before = w->height();
    SetupWindow::model()->requestPermission();  // the waiting card has a footer
    turn();
    // The card's new height reaches the view, then the window, each on a later event.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_GT(w->height(), before);
    EXPECT_EQ(w->size(), SetupWindow::view()->size());
}

}  // namespace
