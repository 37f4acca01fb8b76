#include <gtest/gtest.h>

#include "setup/Setup.h"
#include "setup/SetupModel.h"
#include "support/StandinTest.h"

namespace {

using platform::LoginItemStatus;

class SetupModelTest : public StandinTest {
  protected:
    // Starts from an installed bundle, so the move step isn't called for unless a test changes the
    // path.
    SetupModelTest() {
        p.bundle.path = "/Applications/Flipwright.app";
        p.files.addFolder("/Applications/Flipwright.app/Contents/MacOS");
    }
    // A relaunch goes through /bin/sh, which sets it apart from other tools that may have been
    // started, such as tccutil or xattr.
    bool relaunched() const {
        for (const auto& launch : p.processes.launches) {
            if (launch.executable == "/bin/sh") return true;
        }
        return false;
    }
};

// One situation at launch and the step needs() must return for it, where nullopt means that no
// step is left.
struct NeedsCase {
    const char* what;
    const char* bundlePath;
    bool skipMove, trusted, askedLogin;
    LoginItemStatus login;
    std::optional<Step> expected;
};

class NeedsTable : public SetupModelTest, public ::testing::WithParamInterface<NeedsCase> {};

TEST_P(NeedsTable, FirstStepStillNeeded) {
    const NeedsCase& c = GetParam();
    p.bundle.path = c.bundlePath;
    // The keys are written only when the case sets them, so false stands for an absent key, not
    // for a stored false.
    if (c.skipMove) p.defaults.setBool(Setup::skipMoveKey, true);
    if (c.askedLogin) p.defaults.setBool(Setup::askedLoginKey, true);
    p.accessibility.trusted = c.trusted;
    p.loginItems.state = c.login;
    // The order is move, permission, login, and the first unmet one wins. A trusted and answered
    // copy in Downloads still gives move, and an installed but untrusted one gives permission
    // although login was answered.
    EXPECT_EQ(Setup::needs(), c.expected) << c.what;
}

constexpr auto off = LoginItemStatus::notRegistered;
// Login counts as settled through either a recorded answer or an enabled item. An item in
// requiresApproval without an answer still leads to the login step.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsTable,
    ::testing::Values(
        NeedsCase{.what = "from Downloads, no keys",
                  .bundlePath = "/Users/tester/Downloads/Flipwright.app",
                  .skipMove = false,
                  .trusted = false,
                  .askedLogin = false,
                  .login = off,
                  .expected = Step::move},
        NeedsCase{.what = "from Downloads, trusted, all answered",
                  .bundlePath = "/Users/tester/Downloads/Flipwright.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = true,
                  .login = LoginItemStatus::enabled,
                  .expected = Step::move},
        NeedsCase{.what = "kept outside, not trusted",
                  .bundlePath = "/Users/tester/Downloads/Flipwright.app",
                  .skipMove = true,
                  .trusted = false,
                  .askedLogin = false,
                  .login = off,
                  .expected = Step::permission},
        NeedsCase{.what = "installed, not trusted",
                  .bundlePath = "/Applications/Flipwright.app",
                  .skipMove = false,
                  .trusted = false,
                  .askedLogin = true,
                  .login = off,
                  .expected = Step::permission},
        NeedsCase{.what = "user's Applications, trusted, unanswered",
                  .bundlePath = "/Users/tester/Applications/F.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = false,
                  .login = off,
                  .expected = Step::login},
        NeedsCase{.what = "installed, trusted, answered",
                  .bundlePath = "/Applications/Flipwright.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = true,
                  .login = off,
                  .expected = std::nullopt},
        NeedsCase{.what = "installed, trusted, unanswered, item already on",
                  .bundlePath = "/Applications/Flipwright.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = false,
                  .login = LoginItemStatus::enabled,
                  .expected = std::nullopt},
        NeedsCase{.what = "awaiting approval does not count as on",
                  .bundlePath = "/Applications/Flipwright.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = false,
                  .login = LoginItemStatus::requiresApproval,
                  .expected = Step::login},
        NeedsCase{.what = "translocated is never installed",
                  .bundlePath = "/private/var/folders/x/AppTranslocation/ABC/d/Flipwright.app",
                  .skipMove = false,
                  .trusted = true,
                  .askedLogin = true,
                  .login = off,
                  .expected = Step::move}));

// Numbers on either side of the range 0 to 3 give nullopt, so a bad value can't turn into a Step
// outside the enum.
TEST(StepTest, RawValues) {
    EXPECT_EQ(stepFromRawValue(0), Step::move);
    EXPECT_EQ(stepFromRawValue(3), Step::done);
    EXPECT_EQ(stepFromRawValue(4), std::nullopt);
    EXPECT_EQ(stepFromRawValue(-1), std::nullopt);
}

TEST_F(SetupModelTest, PermissionCardAdvancesWithinOnePollOnceTheTapStarts) {
    auto model = SetupModel::create(Step::permission);
    EXPECT_FALSE(model->trusted());
    p.time.advance(3.0);
    EXPECT_EQ(model->step(), Step::permission);
    p.accessibility.trusted = true;
    // This single poll has to see the trust, start the tap and advance because the tap is running.
    p.time.advance(1.0);
    EXPECT_TRUE(model->trusted());
    EXPECT_TRUE(ScrollTap::shared().running());
    EXPECT_EQ(model->step(), Step::login);
}

TEST_F(SetupModelTest, RelaunchComesOnThePollStrictlyAfterTheGracePeriod) {
    // With tap creation failing, trust alone can't advance the card, and the grace period starts
    // to count.
    p.eventTap.failCreation = true;
    p.accessibility.trusted = true;
    auto model = SetupModel::create(Step::permission);
    p.time.advance(1.0);  // first poll that sees trust: records the time only
    p.time.advance(3.0);  // exactly 3.0 s later: not yet
    EXPECT_FALSE(relaunched());
    EXPECT_EQ(p.application.terminations, 0);
    // The poll at 5.0 s is 4.0 s after the time recorded at 1.0 s, the first difference above
    // three.
    p.time.advance(1.0);
    EXPECT_TRUE(relaunched());
    EXPECT_EQ(p.processes.launches.back().arguments.back(), "/Applications/Flipwright.app");
    EXPECT_EQ(p.application.terminations, 1);
    EXPECT_EQ(model->step(), Step::permission);
}

TEST_F(SetupModelTest, LosingTrustRestartsTheGracePeriod) {
    p.eventTap.failCreation = true;
    p.accessibility.trusted = true;
    auto model = SetupModel::create(Step::permission);
    // Trust is recorded at 1.0 s and found missing by the poll at 4.0 s. If the old time were
    // kept, the poll at 5.0 s would already be 4.0 s past it and would relaunch.
    p.time.advance(3.0);
    p.accessibility.trusted = false;
    p.time.advance(1.0);
    p.accessibility.trusted = true;
    p.time.advance(4.0);  // recorded again at the first trusted poll, 3.0 s after it: not yet
    EXPECT_FALSE(relaunched());
    // The new record dates from 5.0 s, so the poll at 9.0 s is the first one past the limit.
    p.time.advance(1.0);
    EXPECT_TRUE(relaunched());
}

TEST_F(SetupModelTest, LoginCardNeitherStartsTheTapNorRelaunches) {
    p.eventTap.failCreation = true;
    p.accessibility.trusted = true;
    auto model = SetupModel::create(Step::permission);
    p.time.advance(3.0);
    model->setStep(Step::login);  // leaving the card clears the grace period
    // Ten trusted polls, more than enough for a relaunch if the grace period also ran on the login
    // card.
    p.time.advance(10.0);
    EXPECT_FALSE(relaunched());
    EXPECT_EQ(p.eventTap.tapsCreated(), 0);
    // Back on the card at 13.0 s, trust is recorded afresh by the poll at 14.0 s. The one at 17.0
    // s is exactly three seconds later, and the one at 18.0 s relaunches.
    model->setStep(Step::permission);
    p.time.advance(4.0);
    EXPECT_FALSE(relaunched());
    p.time.advance(1.0);
    EXPECT_TRUE(relaunched());
}

TEST_F(SetupModelTest, TimerHoldsTheModelWeaklyAndStopsWithIt) {
    auto model = SetupModel::create(Step::move);
    const std::weak_ptr<SetupModel> weak = model;
    EXPECT_EQ(p.time.activeTimers(), 1);
    // Drops the only strong reference. A timer callback that owned the model would keep it alive
    // here, and the timer with it.
    model.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(p.time.activeTimers(), 0);
    p.time.advance(5.0);
}

TEST_F(SetupModelTest, PollAssignsTrustOnEveryPoll) {
    auto model = SetupModel::create(Step::move);
    int announcements = 0;
    auto sub = model->subscribe([&] { ++announcements; });
    // Trust doesn't change during these three polls, yet subscribers hear of each one: the
    // assignment announces even an equal value.
    p.time.advance(3.0);
    EXPECT_EQ(announcements, 3);
}

// The starting step, the two facts that can let advance() skip a step, and the step it must reach.
struct AdvanceCase {
    Step from;
    bool trusted, askedLogin;
    Step to;
};

class AdvanceTable : public SetupModelTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdvanceTable, NextStepIsAssignedInsideTheSpring) {
    const AdvanceCase& c = GetParam();
    p.accessibility.trusted = c.trusted;
    if (c.askedLogin) p.defaults.setBool(Setup::askedLoginKey, true);
    auto model = SetupModel::create(c.from);
    std::optional<platform::Spring> animation;
    // Called during the assignment, so it captures the transaction in force at that moment. The
    // variable starts empty, so a match below also proves that the subscriber ran.
    auto sub = model->subscribe([&] { animation = platform::Transaction::current(); });
    model->advance();
    EXPECT_EQ(model->step(), c.to);
    EXPECT_EQ(animation, SetupModel::stepSpring);
    // The spring covers that assignment alone and must be gone once advance() returns.
    EXPECT_FALSE(platform::Transaction::current());
}

// advance() goes forward from the current step and skips what is settled: from move with trust but
// no login answer it lands on login. From permission it moves on even without trust. From done it
// assigns done again, which still announces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceTable,
    ::testing::Values(
        AdvanceCase{
            .from = Step::move, .trusted = false, .askedLogin = false, .to = Step::permission},
        AdvanceCase{
            .from = Step::move, .trusted = false, .askedLogin = true, .to = Step::permission},
        AdvanceCase{.from = Step::move, .trusted = true, .askedLogin = false, .to = Step::login},
        AdvanceCase{.from = Step::move, .trusted = true, .askedLogin = true, .to = Step::done},
        AdvanceCase{
            .from = Step::permission, .trusted = true, .askedLogin = false, .to = Step::login},
        AdvanceCase{
            .from = Step::permission, .trusted = true, .askedLogin = true, .to = Step::done},
        AdvanceCase{
            .from = Step::permission, .trusted = false, .askedLogin = true, .to = Step::done},
        AdvanceCase{.from = Step::login, .trusted = true, .askedLogin = false, .to = Step::done},
        AdvanceCase{.from = Step::login, .trusted = false, .askedLogin = false, .to = Step::done},
        AdvanceCase{.from = Step::done, .trusted = false, .askedLogin = false, .to = Step::done}));

TEST_F(SetupModelTest, PlainStepAssignmentCarriesNoAnimation) {
    auto model = SetupModel::create(Step::move);
    // Starts out filled, so the check below passes only if the subscriber ran and found no
    // transaction.
    std::optional<platform::Spring> animation{platform::Spring{}};
    auto sub = model->subscribe([&] { animation = platform::Transaction::current(); });
    model->setStep(Step::permission);
    EXPECT_FALSE(animation);
}

TEST_F(SetupModelTest, RequestPermissionResetsPromptsAsksThenOpensTheLinkLater) {
    auto model = SetupModel::create(Step::permission);
    std::vector<std::string> order;
    // Each entry notes the prompt count at its own moment, which fixes the order. The reset starts
    // at 0 prompts, then the system is asked, and subscribers hear of it at 1 prompt with nothing
    // opened yet.
    p.processes.onLaunch = [&](const auto& launch) {
        order.push_back("reset " + launch.arguments.back() +
                        " prompts=" + std::to_string(p.accessibility.prompts));
    };
    auto sub = model->subscribe([&] {
        order.push_back("announce prompts=" + std::to_string(p.accessibility.prompts) +
                        " opened=" + std::to_string(p.workspace.opened.size()));
    });
    model->requestPermission();
    EXPECT_TRUE(model->asked());
    EXPECT_EQ(order, (std::vector<std::string>{"reset org.flipwright.Flipwright prompts=0",
                                               "announce prompts=1 opened=0"}));
    EXPECT_EQ(p.processes.launches.at(0).executable, "/usr/bin/tccutil");
    // 0.39 s and then 0.01 s bracket the delay: the link opens at 0.4 s and not before.
    p.time.advance(0.39);
    EXPECT_TRUE(p.workspace.opened.empty());
    p.time.advance(0.01);
    EXPECT_EQ(
        p.workspace.opened,
        (std::vector<std::string>{
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"}));
    EXPECT_EQ(model->step(), Step::permission);
}

TEST_F(SetupModelTest, FailedMoveKeepsTheStepAndTheLatestMessage) {
    p.bundle.path = "/Users/tester/Downloads/Flipwright.app";
    p.files.addFolder("/Users/tester/Downloads/Flipwright.app/Contents");
    // A read-only system folder sends the move to the user's own folder, so both places have to be
    // closed for it to fail.
    p.files.readOnly.insert("/Applications");
    p.files.readOnly.insert("/Users/tester");  // the user's Applications folder cannot be made
    auto model = SetupModel::create(Step::move);
    model->moveToApplications();
    ASSERT_TRUE(model->error());
    const std::string first = *model->error();
    EXPECT_EQ(first.rfind("Couldn't move it: ", 0), 0u);
    EXPECT_NE(first.find(" Drag Flipwright into Applications yourself, then open it from there."),
              std::string::npos);

    // The home folder is writable again, but a file now holds the name Applications. The second
    // failure has another cause, so its text shows that the newer message replaced the first.
    p.files.readOnly.erase("/Users/tester");
    p.files.addFile("/Users/tester/Applications", "a file in the way");
    model->moveToApplications();
    ASSERT_TRUE(model->error());
    EXPECT_NE(*model->error(), first);
    EXPECT_EQ(model->step(), Step::move);
    EXPECT_FALSE(relaunched());
}

TEST_F(SetupModelTest, SuccessfulMoveRelaunchesFromTheDestination) {
    p.bundle.path = "/Users/tester/Downloads/Flipwright.app";
    p.files.addFolder("/Users/tester/Downloads/Flipwright.app/Contents");
    // The fixture has already put a bundle at the destination, so this move also has to clear an
    // older copy out of the way.
    p.files.addFolder("/Applications");
    auto model = SetupModel::create(Step::move);
    model->moveToApplications();
    EXPECT_FALSE(model->error());
    ASSERT_TRUE(relaunched());
    EXPECT_EQ(p.processes.launches.back().arguments.back(), "/Applications/Flipwright.app");
    EXPECT_EQ(p.application.terminations, 1);
}

}  // namespace
