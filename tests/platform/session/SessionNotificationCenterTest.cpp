/*
 * Follows posts through a shared session store to several notification centers. A post is recorded
 * in the store, and a center calls its observers when it is handed a loaded state holding a post
 * it has not yet handled.
 */
#include <gtest/gtest.h>

#include "platform/session/SessionNotificationCenter.h"
#include "platform/session/SessionStore.h"
#include "tests/platform/session/SessionFile.h"

namespace session = platform::session;
using session::SessionStore;

namespace {

TEST_F(SessionFile, ANotificationReachesEveryProcessOncePerPost) {
    SessionStore store(path());
    session::SessionNotificationCenter poster(store);
    session::SessionNotificationCenter other(store);
    int posterCalls = 0, otherCalls = 0, unrelated = 0;
    const auto a = poster.addObserver("Changed", [&] { ++posterCalls; });
    const auto b = other.addObserver("Changed", [&] { ++otherCalls; });
    const auto c = other.addObserver("Else", [&] { ++unrelated; });

    poster.post("Changed");
    other.deliver(store.load());
    poster.deliver(store.load());
    other.deliver(store.load());  // nothing new
    EXPECT_EQ(otherCalls, 1);
    // The poster is also handed the state with its own post, and still counts one call.
    EXPECT_EQ(posterCalls, 1);
    EXPECT_EQ(unrelated, 0);

    // A center made after a post does not replay it.
    session::SessionNotificationCenter late(store);
    int lateCalls = 0;
    const auto d = late.addObserver("Changed", [&] { ++lateCalls; });
    // This state already holds the earlier post, so the center must have taken it as seen when it
    // was made.
    late.deliver(store.load());
    EXPECT_EQ(lateCalls, 0);
}

}  // namespace
