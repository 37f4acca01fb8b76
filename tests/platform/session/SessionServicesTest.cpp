#include "platform/session/SessionServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "platform/Product.h"

using platform::Value;

namespace {

class Session : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string statePath() const { return dir.filePath("standin/session.state").toStdString(); }
    const std::string id{platform::bundleIdentifier};
};

TEST_F(Session, TwoCopiesShareTrustPreferenceAndItsNotification) {
    platform::session::SessionServices one(statePath(), id);
    platform::session::SessionServices two(statePath(), id);
    int notified = 0;
    const auto observer = two.distributedCenter.addObserver(
        platform::GlobalPreferences::naturalScrollingChanged, [&] { ++notified; });

    EXPECT_FALSE(two.accessibility.isProcessTrusted());  // a new user
    one.setTrusted(true);
    one.setNaturalScrolling(false);
    EXPECT_TRUE(two.accessibility.isProcessTrusted());
    // The reset tool's stand-in forgets the decision in the same file.
    platform::session::SessionStore(statePath()).update([&](platform::session::SessionState& s) {
        s.accessibility.erase(id);
    });
    EXPECT_FALSE(one.accessibility.isProcessTrusted());

    // A prompt is asked for only while untrusted, and every copy sees it.
    EXPECT_FALSE(one.accessibility.isProcessTrustedWithOptions(true));
    two.reload();
    EXPECT_EQ(two.state().prompts, 1u);
    two.reload();  // what its file watcher does
    EXPECT_EQ(notified, 1);
    two.globalPreferences.synchronize();
    EXPECT_EQ(two.globalPreferences.copyValue(platform::GlobalPreferences::naturalScrollingKey),
              Value(false));

    // Its tap sees the stand-in devices' registry entries.
    EXPECT_NE(two.registry.matchingService(0x1000000A1), 0u);
}

TEST_F(Session, ItsFolderIsPrivateFromTheStart) {
    // The session makes the folder before its store ever writes, whatever the umask allows.
    const platform::session::SessionServices session(statePath(), id);
    struct stat st {};
    ASSERT_EQ(::stat(dir.filePath("standin").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
