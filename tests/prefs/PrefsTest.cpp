#include <gtest/gtest.h>

#include "support/StandinTest.h"

namespace {

class PrefsTest : public StandinTest {};

TEST_F(PrefsTest, FirstRunReadsRegisteredDefaultsAndStoresNothing) {
    Prefs& prefs = Prefs::shared();
    EXPECT_EQ(prefs.enabled(), Prefs::enabledChoice.byDefault);
    EXPECT_EQ(prefs.trackpadNatural(), Prefs::trackpadNaturalChoice.byDefault);
    EXPECT_EQ(prefs.mouseNatural(), Prefs::mouseNaturalChoice.byDefault);
    EXPECT_EQ(prefs.horizontal(), Prefs::horizontalChoice.byDefault);
    // Registered defaults are kept apart from stored values, so reading a setting must not write
    // it.
    EXPECT_TRUE(p.defaults.stored.empty());
    // The keys as the defaults file spells them.
    EXPECT_EQ(
        p.defaults.registrationOrder,
        (std::vector<std::string>{"enabled", "trackpadNatural", "mouseNatural", "horizontal"}));
}

TEST_F(PrefsTest, StoredValueWinsAndSurvivesRestart) {
    Prefs::shared().setMouseNatural(true);
    EXPECT_EQ(p.defaults.stored.at(std::string(Prefs::mouseNaturalChoice.key)),
              platform::Value(true));
    Prefs::resetSharedForTesting();  // a new process over the same defaults
    // shared() is called again after the reset, so the value can only come from the store.
    EXPECT_TRUE(Prefs::shared().mouseNatural());
}

TEST_F(PrefsTest, EveryAssignmentAnnouncesBeforeTheValueChangesAndWrites) {
    Prefs& prefs = Prefs::shared();
    std::vector<bool> seenBefore;
    auto sub = prefs.subscribe([&] { seenBefore.push_back(prefs.horizontal()); });
    prefs.setHorizontal(false);
    prefs.setHorizontal(false);  // unchanged value still announces and writes
    // Each callback reads the value before its own assignment: first the default true, then the
    // false left by the first call.
    EXPECT_EQ(seenBefore, (std::vector<bool>{true, false}));
    EXPECT_EQ(p.defaults.writes, 2);
    EXPECT_FALSE(prefs.horizontal());
}

struct StoredCase {
    platform::Value value;
    bool expected;
};

class PrefsStoredType : public StandinTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(PrefsStoredType, ReadsAsTheDefaultsBooleanInterpretation) {
    // Stored before this test first calls shared(), as if left by an earlier run.
    p.defaults.stored[std::string(Prefs::enabledChoice.key)] = GetParam().value;
    EXPECT_EQ(Prefs::shared().enabled(), GetParam().expected);
}

// Numbers are true unless zero, so 0.25 is true although it would truncate to 0. In strings,
// leading spaces, a sign and zeros are passed over before the deciding character: "-0009" reaches
// 9 and is true, while " 0x1" stops at x and is false. A tab is not passed over, and a value of an
// unrelated type reads as false.
INSTANTIATE_TEST_SUITE_P(
    OtherTypes, PrefsStoredType,
    ::testing::Values(StoredCase{.value = std::int64_t{0}, .expected = false},
                      StoredCase{.value = std::int64_t{-3}, .expected = true},
                      StoredCase{.value = 0.0, .expected = false},
                      StoredCase{.value = 0.25, .expected = true},
                      StoredCase{.value = std::string("YES"), .expected = true},
                      StoredCase{.value = std::string("true"), .expected = true},
                      StoredCase{.value = std::string("  yes"), .expected = true},
                      StoredCase{.value = std::string("1"), .expected = true},
                      StoredCase{.value = std::string("+01"), .expected = true},
                      StoredCase{.value = std::string("-0009"), .expected = true},
                      StoredCase{.value = std::string("0"), .expected = false},
                      StoredCase{.value = std::string("000"), .expected = false},
                      StoredCase{.value = std::string("no"), .expected = false},
                      StoredCase{.value = std::string(""), .expected = false},
                      StoredCase{.value = std::string("+"), .expected = false},
                      StoredCase{.value = std::string(" 0x1"), .expected = false},
                      StoredCase{.value = std::string("\t1"), .expected = false},
                      StoredCase{.value = platform::Opaque{}, .expected = false}));

TEST_F(PrefsTest, LaunchAtLoginFollowsTheServiceStatus) {
    Prefs& prefs = Prefs::shared();
    int announcements = 0;
    auto sub = prefs.subscribe([&] { ++announcements; });
    prefs.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs.launchAtLogin());
    prefs.setLaunchAtLogin(false);
    EXPECT_FALSE(prefs.launchAtLogin());
    EXPECT_EQ(announcements, 2);
    // Changes that succeed leave no log line.
    EXPECT_TRUE(p.log.lines.empty());
}

TEST_F(PrefsTest, LaunchAtLoginAwaitingApprovalReadsOff) {
    // Registration goes through but waits for the user, and only the enabled status reads as on.
    p.loginItems.needsApproval = true;
    Prefs::shared().setLaunchAtLogin(true);
    EXPECT_FALSE(Prefs::shared().launchAtLogin());
}

TEST_F(PrefsTest, FailedLoginChangeLogsOneLine) {
    Prefs::shared().setLaunchAtLogin(false);  // not registered: unregistering fails
    // The next line indexes the first entry, so the test must stop here if there is none.
    ASSERT_EQ(p.log.lines.size(), 1u);
    // rfind() with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(p.log.lines[0].rfind("Launch at login failed: ", 0), 0u);
    p.loginItems.failWith = platform::Error{"Operation not permitted"};
    Prefs::shared().setLaunchAtLogin(true);
    EXPECT_EQ(p.log.lines.back(), "Launch at login failed: Operation not permitted");
}

}  // namespace
