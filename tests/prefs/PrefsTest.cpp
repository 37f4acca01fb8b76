#include <gtest/gtest.h>

#include "support/StandinTest.h"

namespace {

class PrefsTest : public StandinTest {};

TEST_F(PrefsTest, FirstRunReadsRegisteredDefaultsAndStoresNothing) {
    Prefs& prefs = Prefs::shared();
    EXPECT_TRUE(prefs.enabled());
    EXPECT_TRUE(prefs.trackpadNatural());
    EXPECT_FALSE(prefs.mouseNatural());
    EXPECT_TRUE(prefs.horizontal());
    EXPECT_TRUE(p.defaults.stored.empty());
    EXPECT_EQ(
        p.defaults.registrationOrder,
        (std::vector<std::string>{"enabled", "trackpadNatural", "mouseNatural", "horizontal"}));
}

TEST_F(PrefsTest, StoredValueWinsAndSurvivesRestart) {
    Prefs::shared().setMouseNatural(true);
    EXPECT_EQ(p.defaults.stored.at("mouseNatural"), platform::Value(true));
    Prefs::resetSharedForTesting();  // a new process over the same defaults
    EXPECT_TRUE(Prefs::shared().mouseNatural());
}

TEST_F(PrefsTest, EveryAssignmentAnnouncesBeforeTheValueChangesAndWrites) {
    Prefs& prefs = Prefs::shared();
    std::vector<bool> seenBefore;
    auto sub = prefs.subscribe([&] { seenBefore.push_back(prefs.horizontal()); });
    prefs.setHorizontal(false);
    prefs.setHorizontal(false);  // unchanged value still announces and writes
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
    p.defaults.stored["enabled"] = GetParam().value;
    EXPECT_EQ(Prefs::shared().enabled(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    OtherTypes, PrefsStoredType,
    ::testing::Values(StoredCase{std::int64_t{0}, false}, StoredCase{std::int64_t{-3}, true},
                      StoredCase{0.0, false}, StoredCase{0.25, true},
                      StoredCase{std::string("YES"), true}, StoredCase{std::string("true"), true},
                      StoredCase{std::string("  yes"), true}, StoredCase{std::string("1"), true},
                      StoredCase{std::string("+01"), true}, StoredCase{std::string("-0009"), true},
                      StoredCase{std::string("0"), false}, StoredCase{std::string("000"), false},
                      StoredCase{std::string("no"), false}, StoredCase{std::string(""), false},
                      StoredCase{std::string("+"), false}, StoredCase{std::string(" 0x1"), false},
                      StoredCase{std::string("\t1"), false},
                      StoredCase{platform::Opaque{}, false}));

TEST_F(PrefsTest, LaunchAtLoginFollowsTheServiceStatus) {
    Prefs& prefs = Prefs::shared();
    int announcements = 0;
    auto sub = prefs.subscribe([&] { ++announcements; });
    prefs.setLaunchAtLogin(true);
    EXPECT_TRUE(prefs.launchAtLogin());
    prefs.setLaunchAtLogin(false);
    EXPECT_FALSE(prefs.launchAtLogin());
    EXPECT_EQ(announcements, 2);
    EXPECT_TRUE(p.log.lines.empty());
}

TEST_F(PrefsTest, LaunchAtLoginAwaitingApprovalReadsOff) {
    p.loginItems.needsApproval = true;
    Prefs::shared().setLaunchAtLogin(true);
    EXPECT_FALSE(Prefs::shared().launchAtLogin());
}

TEST_F(PrefsTest, FailedLoginChangeLogsOneLine) {
    Prefs::shared().setLaunchAtLogin(false);  // not registered: unregistering fails
    ASSERT_EQ(p.log.lines.size(), 1u);
    EXPECT_EQ(p.log.lines[0].rfind("Launch at login failed: ", 0), 0u);
    p.loginItems.failWith = platform::Error{"Operation not permitted"};
    Prefs::shared().setLaunchAtLogin(true);
    EXPECT_EQ(p.log.lines.back(), "Launch at login failed: Operation not permitted");
}

TEST_F(PrefsTest, DirectionFollowsPreferencesAtOnce) {
    EXPECT_EQ(Direction::of(Source::trackpad), Direction::natural);
    EXPECT_EQ(Direction::of(Source::mouse), Direction::standard);
    Prefs::shared().setMouseNatural(true);
    EXPECT_EQ(Direction::of(Source::mouse), Direction::natural);
    EXPECT_EQ(Direction(Direction::natural).label(), "Natural");
    EXPECT_EQ(Direction(Direction::standard).label(), "Standard");
}

TEST(SourceTest, RawValues) {
    EXPECT_EQ(sourceFromRawValue("trackpad"), Source::trackpad);
    EXPECT_EQ(sourceFromRawValue("mouse"), Source::mouse);
    EXPECT_EQ(sourceFromRawValue("Trackpad"), std::nullopt);
    EXPECT_EQ(sourceFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(Source::mouse), "mouse");
}

}  // namespace
