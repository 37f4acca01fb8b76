#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

// A folder of the case's own, gone afterwards. The state file lies in a folder below it that the
// store has to make.
class SessionFile : public ::testing::Test {
  protected:
    SessionFile() {
        dir_ = std::filesystem::temp_directory_path() /
               ("flipwright-session-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    ~SessionFile() override { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / "sub" / "session.state").string(); }

    std::filesystem::path dir_;
};
