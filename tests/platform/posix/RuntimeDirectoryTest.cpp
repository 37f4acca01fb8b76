#include "platform/posix/RuntimeDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TempRoot.h"

namespace {

TEST(RuntimeDirectory, OnlyAPrivateDirectoryOfOurOwnCounts) {
    TempRoot dir;
    const std::string open = dir + "/open";
    const std::string closed = dir + "/closed";
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(closed.c_str(), (dir + "/link").c_str()), 0);
    EXPECT_FALSE(platform::posix::isPrivateDirectory(open));
    EXPECT_TRUE(platform::posix::isPrivateDirectory(closed));
    EXPECT_FALSE(platform::posix::isPrivateDirectory(dir + "/link"));
}

TEST(RuntimeDirectory, OneFolderBelowTheHomeWhateverTheRuntimeVariableSays) {
    TempRoot dir;
    const std::string home = dir.path;
    const std::string expected = home + "/.local/state/flipwright/instances";
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = saved ? saved : "";
    const std::string run = home + "/run";
    ASSERT_EQ(::mkdir(run.c_str(), 0700), 0);
    for (const char* runtime : {"unset", "/nonexistent", run.c_str()}) {
        if (std::string(runtime) == "unset") {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        }
        EXPECT_EQ(platform::posix::privateRuntimeDirectory(home), expected) << runtime;
    }
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_TRUE(platform::posix::isPrivateDirectory(expected));

    // Opened up, or replaced by a link, it no longer counts: no copy runs from it.
    ASSERT_EQ(::chmod(expected.c_str(), 0755), 0);
    EXPECT_EQ(platform::posix::privateRuntimeDirectory(home), std::nullopt);
    ASSERT_EQ(::rmdir(expected.c_str()), 0);
    ASSERT_EQ(::symlink(run.c_str(), expected.c_str()), 0);
    EXPECT_EQ(platform::posix::privateRuntimeDirectory(home), std::nullopt);
}

}  // namespace
