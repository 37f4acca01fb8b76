#include <gtest/gtest.h>

#include <QMenu>
#include <QWidget>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/VisibleWindows.h"
#include "support/StandinTest.h"

namespace {

// Records every call the delegate makes, in order.
struct Recorder {
    std::vector<std::string> calls;
    std::optional<Step> needed;
    std::vector<std::string> arguments{"/Applications/Flipwright.app/Contents/MacOS/Flipwright"};

    AppDelegate delegate() {
        return AppDelegate(AppDelegate::Calls{
            [this] { calls.push_back("takeOver"); },
            [this] { calls.push_back("scrollTap"); },
            [this] {
                calls.push_back("needs");
                return needed;
            },
            [this](Step s) { calls.push_back("setup:" + std::to_string(rawValue(s))); },
            [this] { calls.push_back("settings"); },
            [this] { return arguments; },
        });
    }
};

using Calls = std::vector<std::string>;

TEST(AppDelegate, LaunchTakesOverThenStartsThePipelineThenAsksForSetup) {
    Recorder r;
    r.delegate().applicationDidFinishLaunching();
    EXPECT_EQ(r.calls, (Calls{"takeOver", "scrollTap", "needs"}));
}

TEST(AppDelegate, ANeededStepOpensSetupAndIgnoresTheSettingsArgument) {
    Recorder r;
    r.needed = Step::permission;
    r.arguments.push_back("--settings");
    r.delegate().applicationDidFinishLaunching();
    EXPECT_EQ(r.calls, (Calls{"takeOver", "scrollTap", "needs", "setup:1"}));
}

TEST(AppDelegate, OnlyTheExactSettingsArgumentOpensSettings) {
    struct Case {
        std::vector<std::string> arguments;
        bool opens;
    };
    const std::vector<Case> cases{
        {{"/x/Flipwright", "--settings"}, true},
        {{"--settings"}, true},  // the program path counts as an argument
        {{"/x/Flipwright", "-v", "--settings", "y"}, true},
        {{"/x/Flipwright"}, false},
        {{"/x/Flipwright", "--settings=1"}, false},
        {{"/x/Flipwright", "x--settings"}, false},
        {{"/x/Flipwright", "--Settings"}, false},
        {{"/x/Flipwright", "--settings "}, false},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.arguments = c.arguments;
        r.delegate().applicationDidFinishLaunching();
        const bool opened = !r.calls.empty() && r.calls.back() == "settings";
        EXPECT_EQ(opened, c.opens) << ::testing::PrintToString(c.arguments);
    }
}

TEST(AppDelegate, ReopenShowsSettingsAndLeavesNothingToThePlatform) {
    for (bool visible : {false, true}) {
        Recorder r;
        EXPECT_FALSE(r.delegate().applicationShouldHandleReopen(visible));
        EXPECT_EQ(r.calls, (Calls{"settings"}));
    }
}

TEST(AppDelegate, AReopenIsToldOfAVisibleWindowButNotOfTheOpenMenu) {
    QMenu menu;
    menu.addAction("Quit");
    menu.popup(QPoint(10, 10));
    QWidget window;
    ASSERT_TRUE(menu.isVisible());
    EXPECT_FALSE(hasVisibleWindows());
    window.show();
    EXPECT_TRUE(hasVisibleWindows());
    window.hide();
    EXPECT_FALSE(hasVisibleWindows());
}

class LiveDelegate : public StandinTest {};

TEST_F(LiveDelegate, LaunchCreatesTheScrollTapWhichInstallsTheTapWhenTrusted) {
    p.accessibility.trusted = true;
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(p.eventTap.tapsCreated(), 1);
    EXPECT_TRUE(ScrollTap::shared().running());
}

}  // namespace
