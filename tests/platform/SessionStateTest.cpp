/*
 * Exercises session state that lives in a file and is shared through it. Stores built on the same
 * path stand for separate processes: one updates, another loads, and the preferences and utility
 * functions work through a store. Posted notifications travel in that state too, so a center has
 * to be handed a freshly loaded state through deliver to learn of posts made elsewhere. The
 * parsing test works on text alone and needs no file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/standin/SessionServices.h"
#include "platform/standin/SessionState.h"

namespace standin = platform::standin;
using standin::SessionState;
using standin::SessionStore;

namespace {

// The folder name holds the process id and the test name, so tests running side by side don't
// share a file. It is removed before the test as well, in case an earlier process with the same id
// left one behind.
class SessionFile : public ::testing::Test {
  protected:
    SessionFile() {
        dir_ = std::filesystem::temp_directory_path() /
               ("flipwright-session-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    ~SessionFile() override { std::filesystem::remove_all(dir_); }
    // The "sub" folder is not made here, so loading has to cope with a missing file and the first
    // update with a missing parent folder.
    std::string path() const { return (dir_ / "sub" / "session.state").string(); }

    std::filesystem::path dir_;
};

TEST_F(SessionFile, ANewUserHasTheGlobalPreferenceAbsent) {
    SessionStore store(path());
    const SessionState state = store.load();
    EXPECT_FALSE(state.windowOpen);
    EXPECT_FALSE(state.naturalScrolling.has_value());
    EXPECT_TRUE(state.utilities.empty());

    standin::SessionGlobalPreferences prefs(store);
    EXPECT_FALSE(prefs.copyValue(standin::SessionGlobalPreferences::naturalKey).has_value());
}

TEST_F(SessionFile, StateSurvivesInTheFileAndReachesEveryReader) {
    SessionStore writer(path());
    writer.update([](SessionState& s) {
        s.windowOpen = true;
        s.naturalScrolling = false;
    });
    const platform::RunningApp mos = standin::utilities::launch(writer, "com.caldis.Mos");
    standin::utilities::launch(writer, "com.lujjjh.LinearMouse");

    SessionStore reader(path());  // another process, or the next run
    const SessionState state = reader.load();
    EXPECT_TRUE(state.windowOpen);
    // Compares the optional itself with false, so an absent preference fails here: a stored false
    // has to stay distinct from no choice.
    EXPECT_EQ(state.naturalScrolling, false);
    ASSERT_EQ(state.utilities.size(), 2u);
    EXPECT_EQ(state.utilities[0].bundleIdentifier, "com.caldis.Mos");
    EXPECT_GE(mos.pid, SessionState::firstUtilityPid);
    EXPECT_NE(state.utilities[0].pid, state.utilities[1].pid);

    standin::SessionGlobalPreferences prefs(reader);
    EXPECT_EQ(prefs.copyValue("com.apple.swipescrolldirection"), platform::Value(false));

    // Quitting through the reader changes the shared file. The second quit therefore finds no such
    // pid, and the writer's next load sees one utility left.
    EXPECT_TRUE(standin::utilities::quit(reader, mos.pid));
    EXPECT_FALSE(standin::utilities::quit(reader, mos.pid));
    EXPECT_EQ(writer.load().utilities.size(), 1u);
}

TEST(SessionState, RoundTripsAndSkipsWhatItCannotRead) {
    SessionState state;
    state.windowOpen = true;
    state.naturalScrolling = true;
    state.utilities = {{10'000'004, "com.caldis.Mos"}};
    state.nextPid = 10'000'005;
    state.prompts = 3;
    state.settingsOpened = 2;
    state.posted["SwipeScrollDirectionDidChangeNotification"] = 7;
    EXPECT_EQ(SessionState::parse(state.serialize()), state);

    const SessionState damaged = SessionState::parse(
        "windowOpen=yes\nnaturalScrolling=maybe\nutility=abc com.x\nutility=10000090 com.y\n"
        "prompts=-1\nnoise\n=\nposted=OnlyAName\n");
    EXPECT_FALSE(damaged.windowOpen);
    EXPECT_FALSE(damaged.naturalScrolling.has_value());
    ASSERT_EQ(damaged.utilities.size(), 1u);
    EXPECT_EQ(damaged.utilities[0].bundleIdentifier, "com.y");
    // The text holds no nextPid line, so the value follows from the one utility that was kept:
    // 10000090 + 1.
    EXPECT_EQ(damaged.nextPid, 10'000'091);  // a new utility never reuses a listed pid
    EXPECT_EQ(damaged.prompts, 0u);
    EXPECT_TRUE(damaged.posted.empty());
}

TEST_F(SessionFile, ANotificationReachesEveryProcessOncePerPost) {
    SessionStore store(path());
    standin::SessionNotificationCenter poster(store);
    standin::SessionNotificationCenter other(store);
    int posterCalls = 0, otherCalls = 0, unrelated = 0;
    const auto a = poster.addObserver("Changed", [&] { ++posterCalls; });
    const auto b = other.addObserver("Changed", [&] { ++otherCalls; });
    const auto c = other.addObserver("Else", [&] { ++unrelated; });

    poster.post("Changed");
    // Each center keeps its own account of what it has delivered, so this delivery must not use up
    // the post for the poster. The poster's count is read after its own deliver, which makes the
    // rule one call in total, whether post or deliver made it.
    other.deliver(store.load());
    poster.deliver(store.load());
    other.deliver(store.load());  // nothing new
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(posterCalls, 1);
    EXPECT_EQ(unrelated, 0);

    // A center made after a post does not replay it.
    standin::SessionNotificationCenter late(store);
    int lateCalls = 0;
    const auto d = late.addObserver("Changed", [&] { ++lateCalls; });
    late.deliver(store.load());
    EXPECT_EQ(lateCalls, 0);
}

}  // namespace
