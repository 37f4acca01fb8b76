// The stand-ins under the contracts.
#include "platform/standin/StandinDefaults.h"
#include "platform/standin/StandinFiles.h"
#include "platform/standin/StandinGlobalPreferences.h"
#include "platform/standin/StandinLoginItems.h"
#include "platform/standin/StandinWorkspace.h"
#include "tests/contract/Contracts.h"

namespace contract {
namespace {

using namespace platform::standin;

struct StandinFilesFixture final : FilesFixture {
    // The member is already constructed when this body runs, so root() can read its home folder.
    // Without this call the test would start with no scratch folder.
    StandinFilesFixture() { fs.addFolder(root()); }
    platform::Files& files() override { return fs; }
    std::string root() override { return fs.home + "/contract-scratch"; }
    void addFile(const std::string& path, const std::string& content) override {
        fs.addFile(path, content);
    }
    std::optional<std::string> contentOf(const std::string& path) override {
        // The items are keyed by full path, so only an exact path finds its content.
        const auto it = fs.items.find(path);
        if (it == fs.items.end()) return std::nullopt;
        return it->second;
    }
    std::optional<bool> inTrash(const std::string& path) override {
        // Matches on the original path instead of the file name. The answer is always a value,
        // never none, so the trash test makes its full check here.
        return std::any_of(fs.trash.begin(), fs.trash.end(),
                           [&](const StandinFiles::Trashed& t) { return t.originalPath == path; });
    }
    StandinFiles fs;
};

struct StandinWorkspaceFixture final : WorkspaceFixture {
    StandinWorkspaceFixture() {
        // An entry without an identifier makes the listing and the lookups deal with an
        // application that has none.
        ws.launch(std::nullopt, "No identifier");
        ws.launch(runningIdentifier(), "Running");
    }
    platform::Workspace& workspace() override { return ws; }
    // The constructor launches an application under this same identifier, so the two cannot drift
    // apart. Its upper-case form is a different string, as the exact-match test needs.
    std::string runningIdentifier() override { return "com.example.Running"; }
    StandinWorkspace ws;
};

// The services are plain members, so each test gets its own objects when SetUp makes a new
// fixture.
struct StandinPreferencesFixture final : PreferencesFixture {
    platform::GlobalPreferences& globalPreferences() override { return global; }
    platform::LoginItems& loginItems() override { return login; }
    platform::UserDefaults& defaults() override { return d; }
    StandinGlobalPreferences global;
    StandinLoginItems login;
    StandinDefaults d;
};

template <class Fixture, class Standin>
Factory<Fixture> standin() {
    // Works like its macOS counterpart: a new fixture per call, handed out as the interface type
    // that the contract classes hold.
    return {"Standin", [] { return std::make_unique<Standin>(); }};
}

INSTANTIATE_TEST_SUITE_P(Standin, FilesContract,
                         ::testing::Values(standin<FilesFixture, StandinFilesFixture>()),
                         factoryName<FilesFixture>);
INSTANTIATE_TEST_SUITE_P(Standin, WorkspaceContract,
                         ::testing::Values(standin<WorkspaceFixture, StandinWorkspaceFixture>()),
                         factoryName<WorkspaceFixture>);
INSTANTIATE_TEST_SUITE_P(
    Standin, PreferencesContract,
    ::testing::Values(standin<PreferencesFixture, StandinPreferencesFixture>()),
    factoryName<PreferencesFixture>);

}  // namespace
}  // namespace contract
