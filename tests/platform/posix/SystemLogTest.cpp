#include "platform/posix/SystemLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

TEST(SystemLogTest, ALineGoesToStandardError) {
    platform::posix::SystemLog log("Flipwright");
    testing::internal::CaptureStderr();
    log.line("Launch at login: Operation not permitted");
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "Flipwright[" + std::to_string(getpid()) + "]: Launch at login: Operation not permitted\n");
}

}  // namespace
