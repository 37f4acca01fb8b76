/*
 * Checks the text form of the session state in both directions. A filled state must come back
 * equal after being written and parsed, and damaged text must lose only the lines that make no
 * sense. The next pid is also checked against the utilities that were read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/GlobalPreferences.h"
#include "platform/session/SessionState.h"

using platform::session::SessionState;

namespace {

TEST(SessionState, RoundTripsAndSkipsWhatItCannotRead) {
    SessionState state;
    state.windowOpen = true;
    state.naturalScrolling = true;
    state.utilities = {{.pid = 10'000'004, .bundleIdentifier = "com.caldis.Mos"}};
    state.nextPid = 10'000'005;
    state.prompts = 3;
    state.settingsOpened = 2;
    state.posted[std::string(platform::GlobalPreferences::naturalScrollingChanged)] = 7;
    state.accessibility = {{"org.flipwright.Flipwright", true}, {"org.a spaced id", false}};
    EXPECT_EQ(SessionState::parse(state.serialize()), state);
    // A decision has three outcomes: allowed, refused, or no value when the identifier was never
    // recorded.
    EXPECT_EQ(state.decision("org.a spaced id"), false);
    EXPECT_EQ(state.decision("org.never.asked"), std::nullopt);

    const SessionState damaged = SessionState::parse(
        "windowOpen=yes\nnaturalScrolling=maybe\nutility=abc com.x\nutility=10000090 com.y\n"
        "prompts=-1\nnoise\n=\nposted=OnlyAName\naccessibility=org.x maybe\n"
        "accessibility=allowed\naccessibility= allowed\n");
    EXPECT_FALSE(damaged.windowOpen);
    EXPECT_FALSE(damaged.naturalScrolling.has_value());
    ASSERT_EQ(damaged.utilities.size(), 1u);
    EXPECT_EQ(damaged.utilities[0].bundleIdentifier, "com.y");
    // The one valid utility has pid 10000090, so the next is 10000090 + 1 = 10000091.
    EXPECT_EQ(damaged.nextPid, 10'000'091);  // a new utility never reuses a listed pid
    EXPECT_EQ(damaged.prompts, 0u);
    EXPECT_TRUE(damaged.posted.empty());
    EXPECT_TRUE(damaged.accessibility.empty());
}

TEST(SessionState, PidsAtTheEndOfTheRangeAndRepeatedRecordsAreDropped) {
    const SessionState state = SessionState::parse(
        "utility=9223372036854775807 com.largest\n"
        "utility=10000001 com.a\nutility=10000001 com.a\nutility=10000001 com.b\n"
        "utility=5 com.small\n");
    // The largest 64-bit pid is dropped, since no next pid could follow it, and 5 is too small. Of
    // the three records with pid 10000001 the first is kept, even against a different identifier.
    ASSERT_EQ(state.utilities.size(), 1u);
    EXPECT_EQ(state.utilities[0],
              (SessionState::Utility{.pid = 10'000'001, .bundleIdentifier = "com.a"}));
    EXPECT_EQ(state.nextPid, 10'000'002);

    // One below the maximum is still accepted, and the next pid then lands exactly on the maximum
    // without overflowing.
    const SessionState last = SessionState::parse("utility=9223372036854775806 com.x\n");
    ASSERT_EQ(last.utilities.size(), 1u);
    EXPECT_EQ(last.nextPid, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
