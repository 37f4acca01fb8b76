#pragma once

// One body of behavioural tests per service, run against every implementation that a build
// has: the stand-ins everywhere, the macOS services on a Mac. Each implementation supplies a
// fixture that owns the service and the few things a test needs around it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Files.h"
#include "platform/GlobalPreferences.h"
#include "platform/LoginItems.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace contract {

template <class Fixture>
struct Factory {
    std::string name;
    std::function<std::unique_ptr<Fixture>()> make;
    friend void PrintTo(const Factory& factory, std::ostream* out) { *out << factory.name; }
};

template <class Fixture>
std::string factoryName(const ::testing::TestParamInfo<Factory<Fixture>>& info) {
    return info.param.name;
}

// A scratch folder of real or in-memory files.
struct FilesFixture {
    virtual ~FilesFixture() = default;
    virtual platform::Files& files() = 0;
    virtual std::string root() = 0;  // an empty, writable folder
    virtual void addFile(const std::string& path, const std::string& content) = 0;
    virtual std::optional<std::string> contentOf(const std::string& path) = 0;
    // Whether an item that stood at `path` is now in the user's Trash; none when the Trash
    // cannot be looked into.
    virtual std::optional<bool> inTrash(const std::string& path) = 0;
};

struct WorkspaceFixture {
    virtual ~WorkspaceFixture() = default;
    virtual platform::Workspace& workspace() = 0;
    // The identifier of an application that runs throughout the test.
    virtual std::string runningIdentifier() = 0;
};

// The global preferences, the login item and the user defaults of a fresh domain.
struct PreferencesFixture {
    virtual ~PreferencesFixture() = default;
    virtual platform::GlobalPreferences& globalPreferences() = 0;
    virtual platform::LoginItems& loginItems() = 0;
    virtual platform::UserDefaults& defaults() = 0;
};

class FilesContract : public ::testing::TestWithParam<Factory<FilesFixture>> {
  protected:
    void SetUp() override { f = GetParam().make(); }
    std::unique_ptr<FilesFixture> f;
};

class WorkspaceContract : public ::testing::TestWithParam<Factory<WorkspaceFixture>> {
  protected:
    void SetUp() override { f = GetParam().make(); }
    std::unique_ptr<WorkspaceFixture> f;
};

class PreferencesContract : public ::testing::TestWithParam<Factory<PreferencesFixture>> {
  protected:
    void SetUp() override { f = GetParam().make(); }
    std::unique_ptr<PreferencesFixture> f;
};

}  // namespace contract
