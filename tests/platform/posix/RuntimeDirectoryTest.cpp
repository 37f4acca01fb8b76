#include "platform/posix/RuntimeDirectory.h"

#include <gtest/gtest.h>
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

TEST(RuntimeDirectory, EveryCopyFindsOneFolderThatNoOneElseCanPlantOrSwap) {
    TempRoot dir;
    const std::string root = dir.path;
    const std::string shared = root + "/tmp";  // stands in for /tmp
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string base = shared + "/flipwright-" + std::to_string(::getuid());
    const auto folder = [&](const std::string& path, mode_t mode) {
        ASSERT_EQ(::mkdir(path.c_str(), mode), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    folder(root + "/run", 0700);
    folder(root + "/open", 0777);
    folder(root + "/open/flipwright", 0700);  // ours, but anyone may swap it
    folder(root + "/elsewhere", 0700);

    using platform::posix::privateRuntimeDirectory;
    EXPECT_EQ(privateRuntimeDirectory((root + "/run").c_str(), shared), root + "/run/flipwright");
    EXPECT_EQ(privateRuntimeDirectory((root + "/open").c_str(), shared), base);
    EXPECT_EQ(privateRuntimeDirectory("relative", shared), base);

    // Names taken before us are passed over, the same way by every copy.
    const std::string fresh = shared + "/fresh";
    folder(fresh, 01777);
    const std::string taken = fresh + "/flipwright-" + std::to_string(::getuid());
    ASSERT_EQ(::symlink((root + "/elsewhere").c_str(), taken.c_str()), 0);  // planted link
    folder(taken + "-1", 0755);                                             // open to others
    std::string expected = taken + "-2";
    if (::getuid() == 0) {  // another user's folder can be made only as root
        folder(expected, 0700);
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        expected = taken + "-3";
    }
    EXPECT_EQ(privateRuntimeDirectory(nullptr, fresh), expected);
    EXPECT_EQ(privateRuntimeDirectory(nullptr, fresh), expected);
    EXPECT_TRUE(platform::posix::isPrivateDirectory(expected));
}

}  // namespace
