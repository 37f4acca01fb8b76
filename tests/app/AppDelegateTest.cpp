#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/VisibleWindows.h"
#include "platform/ui/PushButton.h"
#include "settings/SettingsWindow.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"
#include "setup/SetupWindow.h"
#include "support/StandinTest.h"

namespace {

class AppDelegateTest : public StandinTest {
  protected:
    // Runs before the base fixture is torn down. Windows dropped with deleteLater wait for a
    // deferred-delete event, and no event loop runs here to deliver it, so it is sent by hand.
    ~AppDelegateTest() override {
        SetupWindow::resetForTesting();
        SettingsWindow::resetForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Trusted, in Applications and with the login question answered: nothing left to set up.
    void setUpAlready() {
        p.accessibility.trusted = true;
        p.loginItems.state = platform::LoginItemStatus::enabled;
    }
    static bool settingsShown() {
        return SettingsWindow::window() && SettingsWindow::window()->isVisible();
    }
    // The model is read only once the window is known to be there, because closing setup empties
    // both slots.
    static std::optional<Step> setupShown() {
        if (!SetupWindow::window() || !SetupWindow::window()->isVisible()) return std::nullopt;
        return SetupWindow::model()->step();
    }
};

TEST_F(AppDelegateTest, LaunchEndsTheOtherCopyBeforeTheTapStartsThenOpensTheNeededStep) {
    p.accessibility.trusted = true;
    const platform::RunningApp other = p.workspace.launch(std::string(platform::bundleIdentifier));
    // One entry per termination, holding the tap count at that moment: {0} proves both that one
    // copy ended and that no tap existed yet.
    std::vector<int> tapsWhenTheOtherEnded;
    platform::Subscription ended = p.workspace.onDidTerminate(
        [&] { tapsWhenTheOtherEnded.push_back(p.eventTap.tapsCreated()); });

    // The delegate is a temporary, gone at the end of this statement; the checks below rely on
    // what it leaves running.
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(p.workspace.terminateRequests, std::vector<std::int64_t>{other.pid});
    EXPECT_EQ(tapsWhenTheOtherEnded, std::vector<int>{0});
    EXPECT_EQ(p.eventTap.tapsCreated(), 1);
    EXPECT_TRUE(ScrollTap::shared().running());
    EXPECT_EQ(setupShown(), Step::login);
    EXPECT_FALSE(settingsShown());
}

TEST_F(AppDelegateTest, ANeededStepOpensSetupAndIgnoresTheSettingsArgument) {
    p.application.args.push_back("--settings");
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(setupShown(), Step::permission);
    EXPECT_FALSE(settingsShown());
}

TEST_F(AppDelegateTest, OnlyTheExactSettingsArgumentOpensSettings) {
    setUpAlready();
    struct Case {
        std::vector<std::string> arguments;
        bool opens;
    };
    const std::vector<Case> cases{
        {.arguments = {"/x/Flipwright", "--settings"}, .opens = true},
        {.arguments = {"--settings"}, .opens = true},  // the program path counts as an argument
        {.arguments = {"/x/Flipwright", "-v", "--settings", "y"}, .opens = true},
        {.arguments = {"/x/Flipwright"}, .opens = false},
        {.arguments = {"/x/Flipwright", "--settings=1"}, .opens = false},
        {.arguments = {"/x/Flipwright", "x--settings"}, .opens = false},
        {.arguments = {"/x/Flipwright", "--Settings"}, .opens = false},
        {.arguments = {"/x/Flipwright", "--settings "}, .opens = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // A window left from an earlier case that opened settings would make the following false
        // cases fail.
        SettingsWindow::resetForTesting();
        p.application.args = c.arguments;
        AppDelegate().applicationDidFinishLaunching();
        EXPECT_EQ(settingsShown(), c.opens);
        EXPECT_EQ(setupShown(), std::nullopt);
    }
}

TEST_F(AppDelegateTest, ReopenShowsSettingsAndLeavesNothingToThePlatform) {
    AppDelegate delegate;
    // The answer has to be the same with and without a visible window, and each call activates the
    // application once, hence 2.
    for (bool visible : {false, true}) {
        EXPECT_FALSE(delegate.applicationShouldHandleReopen(visible));
        EXPECT_TRUE(settingsShown());
    }
    EXPECT_EQ(p.application.activations, 2);
}

TEST_F(AppDelegateTest, TheSettingsAndSetupWindowsOpenEachOther) {
    // The launch method is not called here, so the windows must be able to reach each other
    // without it.
    AppDelegate delegate;
    SettingsWindow::show();
    QWidget* settings = SettingsWindow::window();
    settings->findChild<QPushButton*>("fixThis")->click();
    EXPECT_EQ(setupShown(), Step::permission);

    // Settings is closed first, so its being visible at the end can only come from the button on
    // setup's done card.
    settings->close();
    SetupWindow::model()->setStep(Step::done);
    p.time.runDue();
    for (platform::ui::PushButton* b : SetupWindow::view()->buttons())
        if (b->text() == "Open settings") b->click();
    EXPECT_EQ(setupShown(), std::nullopt);
    EXPECT_TRUE(settingsShown());
}

TEST(VisibleWindows, AReopenIsToldOfAVisibleWindowButNotOfTheOpenMenu) {
    QMenu menu;
    menu.addAction("Quit");
    menu.popup(QPoint(10, 10));
    QWidget window;
    ASSERT_TRUE(menu.isVisible());
    // The menu stays open throughout, so each answer depends on the plain window alone.
    EXPECT_FALSE(hasVisibleWindows());
    window.show();
    EXPECT_TRUE(hasVisibleWindows());
    window.hide();
    EXPECT_FALSE(hasVisibleWindows());
}

}  // namespace
