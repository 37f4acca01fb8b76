/*
 * Checks the store that keeps the session state in a file: what a missing file means, how changes
 * reach other stores on the same path, and when the store must leave the file alone. Changes go in
 * through a function that edits the state, and `load` gives the result back. For a file that is
 * too large or unreadable, the tests compare its identity before and after, so that a silent
 * replacement would show.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/session/SessionGlobalPreferences.h"
#include "platform/session/SessionState.h"
#include "platform/session/SessionStore.h"
#include "tests/platform/session/SessionFile.h"

namespace session = platform::session;
using session::SessionState;
using session::SessionStore;

namespace {

TEST_F(SessionFile, ANewUserHasTheGlobalPreferenceAbsent) {
    SessionStore store(path());
    // Nothing has been written yet, so this load meets a missing file and gives the default state.
    const SessionState state = store.load();
    EXPECT_FALSE(state.windowOpen);
    EXPECT_FALSE(state.naturalScrolling.has_value());
    EXPECT_TRUE(state.utilities.empty());

    session::SessionGlobalPreferences prefs(store);
    EXPECT_FALSE(prefs.copyValue(platform::GlobalPreferences::naturalScrollingKey).has_value());
}

TEST_F(SessionFile, StateSurvivesInTheFileAndReachesEveryReader) {
    SessionStore writer(path());
    writer.update([](SessionState& s) {
        s.windowOpen = true;
        s.naturalScrolling = false;
    });
    const platform::RunningApp utility = writer.launchUtility("com.caldis.Mos");
    writer.launchUtility("com.lujjjh.LinearMouse");

    SessionStore reader(path());  // another process, or the next run
    const SessionState state = reader.load();
    EXPECT_TRUE(state.windowOpen);
    EXPECT_EQ(state.naturalScrolling, false);
    ASSERT_EQ(state.utilities.size(), 2u);
    EXPECT_EQ(state.utilities[0].bundleIdentifier, "com.caldis.Mos");
    EXPECT_GE(utility.pid, SessionState::firstUtilityPid);
    EXPECT_NE(state.utilities[0].pid, state.utilities[1].pid);

    session::SessionGlobalPreferences prefs(reader);
    EXPECT_EQ(prefs.copyValue(platform::GlobalPreferences::naturalScrollingKey),
              platform::Value(false));

    EXPECT_TRUE(reader.quitUtility(utility.pid));
    // The first call removed the utility, so the same pid is no longer found and the answer is
    // false.
    EXPECT_FALSE(reader.quitUtility(utility.pid));
    // The writer sees a removal made through the reader, so it does not answer from an old copy.
    EXPECT_EQ(writer.load().utilities.size(), 1u);
}

TEST_F(SessionFile, WithEveryPidHandedOutNoUtilityIsLaunched) {
    SessionStore store(path());
    // The maximum marks the range as used up: handing it out would leave no value for the next
    // pid.
    store.update([](SessionState& s) { s.nextPid = std::numeric_limits<std::int64_t>::max(); });
    // A pid of 0 reports that nothing was launched. The list and the next pid stay as they were.
    EXPECT_EQ(store.launchUtility("com.caldis.Mos").pid, 0);
    EXPECT_TRUE(store.load().utilities.empty());
    EXPECT_EQ(store.load().nextPid, std::numeric_limits<std::int64_t>::max());
}

// Whether the file at `path` is still the very one it was: not replaced, not changed in size.
struct Identity {
    // The two fields work together. A new file renamed over the old one has another inode, and a
    // write in place usually changes the size.
    ino_t inode = 0;
    off_t size = 0;
    static Identity of(const std::string& path) {
        struct stat st {};
        // A path that cannot be examined gives zeros for both fields.
        if (::stat(path.c_str(), &st) != 0) return {};
        return {st.st_ino, st.st_size};
    }
    bool operator==(const Identity&) const = default;
};

TEST_F(SessionFile, AnOversizedFileIsLeftAsItIsAndNotReadWhole) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    {
        std::ofstream out(path());
        // The text at the start is valid, so a default state from `load` shows the file was
        // refused as a whole and not read up to some limit.
        out << "windowOpen=1\nutility=10000001 com.caldis.Mos\n";
    }
    std::filesystem::resize_file(path(), 100 * 1024 * 1024);  // sparse: cheap to make
    const Identity before = Identity::of(path());

    SessionStore store(path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.load(), SessionState{});
    // The returned state is the default one, without the 5, so a caller can tell that the edit did
    // not take effect.
    const SessionState written = store.update([](SessionState& s) { s.prompts = 5; });
    // What the permission reset tool sees: the change was not made.
    EXPECT_EQ(store.tryUpdate([](SessionState& s) { s.accessibility["org.x"] = true; }),
              std::nullopt);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, SessionState{});
    EXPECT_EQ(Identity::of(path()), before);
    // Load, update and tryUpdate each meet the oversized file, but the store reports it in one
    // line.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(path()), std::string::npos) << told;
}

// Runs `body` where file permissions hold: as another user when this is root. Its result is the
// exit status.
int withoutPrivilege(const std::function<int()>& body) {
    // An ordinary user is already bound by file permissions, so the body runs here without a
    // child.
    if (::getuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, because once the user is no longer root the process may not
        // change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 101 stands for a child that did not exit normally and 100 for a failed change of user, so
    // neither can pass for the body's 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(SessionStoreAccess, AnUnreadableFileIsNeitherReadNorReplaced) {
    const int status = withoutPrivilege([] {
        // `mkdtemp` writes the final name into this array, so it cannot be a constant string. It
        // runs inside the body so that the folder belongs to the user doing the test.
        char folder[] = "/tmp/flipwright-unreadable-XXXXXX";
        if (::mkdtemp(folder) == nullptr) return 2;
        const std::string path = std::string(folder) + "/session.state";
        std::ofstream(path) << "windowOpen=1\nprompts=3\n";
        ::chmod(path.c_str(), 0);
        // Taken after the mode change. `stat` needs access to the folder, not read permission on
        // the file, so it still works.
        const Identity before = Identity::of(path);
        SessionStore store(path);
        const bool fresh = store.load() == SessionState{};
        store.update([](SessionState& s) { s.prompts = 9; });
        // This user may write to the folder, so replacing the file would have been possible. An
        // unchanged inode shows that the store held back.
        const bool kept = Identity::of(path) == before;
        ::chmod(path.c_str(), 0600);
        std::ifstream in(path);
        // Comparing the text also catches a rewrite of the same length, which inode and size would
        // miss.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove_all(folder);
        return fresh && kept && text == "windowOpen=1\nprompts=3\n" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
