/*
 * Exercises the Qt-backed platform code against real files and directories rather than mocks.
 * Settings, bundle descriptions, directory permissions and instance records are each set up on
 * disk or as literal text, then read back through the class under test. The two session tests open
 * their objects on paths taken from one fixture, so what one copy writes reaches another through
 * the files. Where a second run or a second process is meant, the test simply makes another object
 * on the same path.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/linux/Linux.h"
#include "platform/qt/Instances.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/RuntimeWorkspace.h"
#include "platform/qt/StandinSession.h"
#include "platform/standin/Standins.h"

using platform::Value;
using platform::qt::FileBundle;

namespace {

TEST(SettingsDefaults, RegisteredValuesAnswerUntilAValueIsStoredAndStoredOnesSurvive) {
    QTemporaryDir dir;
    // Each settings object below opens this same path, so the file is what links one to the next.
    const QString file = dir.filePath("org.flipwright.Flipwright.conf");
    {
        // The inner scope ends this object's life before the next one opens the file. The next one
        // registers nothing, so whatever it answers was stored.
        platform::qt::SettingsDefaults d(file);
        // `mouseNatural` is registered as false and then stored as true, so reading true later
        // shows that the stored value won. `enabled` is registered but not stored, which makes it
        // the opposite case.
        d.registerDefaults({{"enabled", true}, {"mouseNatural", false}});
        EXPECT_TRUE(d.boolForKey("enabled"));
        // A key neither registered nor stored gives no value at all, which is different from a
        // stored false.
        EXPECT_FALSE(d.objectForKey("setup.skipMove").has_value());
        d.setBool("mouseNatural", true);
    }
    platform::qt::SettingsDefaults again(file);  // the next run
    EXPECT_EQ(again.objectForKey("mouseNatural"), Value(true));
    EXPECT_FALSE(again.objectForKey("enabled").has_value());  // registered values are not stored

    QFile raw(file);
    // Append mode keeps the entry already stored and adds lines below it, as a hand edit would.
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("horizontal=yes\ncount=0\n");
    raw.close();
    // The edited lines hold text, not booleans: `yes` has to read as true and `0` as false.
    platform::qt::SettingsDefaults edited(file);
    EXPECT_TRUE(edited.boolForKey("horizontal"));
    EXPECT_FALSE(edited.boolForKey("count"));
}

TEST(FileBundle, FindsTheBundleFromItsExecutable) {
    // When the path has the form `Name.app/Contents/MacOS/executable`, the answer is the `.app`
    // folder; otherwise it is the folder the executable lies in. The second row resolves
    // `MacOS/../MacOS` to `MacOS` before matching. The fourth lacks `Contents` and the fifth has
    // no name before `.app`, so both fall back to the folder.
    const std::pair<const char*, const char*> cases[] = {
        {"/Applications/Flipwright.app/Contents/MacOS/Flipwright", "/Applications/Flipwright.app"},
        {"/a/b/Flipwright.app/Contents/MacOS/../MacOS/Flipwright", "/a/b/Flipwright.app"},
        {"/usr/local/bin/flipwright", "/usr/local/bin"},
        {"/a/Flipwright.app/MacOS/Flipwright", "/a/Flipwright.app/MacOS"},
        {"/a/.app/Contents/MacOS/Flipwright", "/a/.app/Contents/MacOS"},
    };
    for (const auto& [executable, bundle] : cases) {
        EXPECT_EQ(FileBundle::bundlePathFor(executable), bundle) << executable;
    }
}

TEST(FileBundle, ReadsOnlyTheTopLevelTextEntries) {
    const QByteArray plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>org.example.A</string>
  <key>LSUIElement</key><true/>
  <key>Nested</key><dict><key>CFBundleName</key><string>Inner</string></dict>
  <key>List</key><array><string>x</string></array>
  <key>CFBundleShortVersionString</key><string>2.1 &amp; more</string>
</dict></plist>)";
    const auto info = FileBundle::readInfo(plist);
    // The dictionary has five top-level keys, but only two of them hold a string. The boolean, the
    // nested dictionary with its own `CFBundleName` and the array are left out, which gives 2.
    EXPECT_EQ(info.size(), 2u);
    EXPECT_EQ(info.at("CFBundleIdentifier"), "org.example.A");
    // The XML entity is decoded, so `&amp;` comes back as a plain ampersand.
    EXPECT_EQ(info.at("CFBundleShortVersionString"), "2.1 & more");
    // This text breaks off inside the string element. The result is empty, not a map with a
    // half-read `A`.
    EXPECT_TRUE(FileBundle::readInfo("<plist><dict><key>A</key><string>x").empty());
}

TEST(FileBundle, TheBuiltBundleCarriesItsIdentityAndStaysOutOfTheDock) {
    // The bundle path and the version below are macros the build has to define, so the test looks
    // at the bundle on disk and not at a sample.
    const std::string bundle = FLIPWRIGHT_BUILT_BUNDLE;
    FileBundle b(bundle + "/Contents/MacOS/Flipwright");
    EXPECT_EQ(b.bundlePath(), bundle);
    EXPECT_EQ(b.bundleIdentifier(), "org.flipwright.Flipwright");
    EXPECT_EQ(b.infoString("CFBundleShortVersionString"), FLIPWRIGHT_VERSION);
    QFile plist(QString::fromStdString(bundle) + "/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    // The flag is a boolean, which `readInfo` leaves out, so the raw text is searched.
    // `simplified()` turns each run of white space into one space, so indentation and line breaks
    // between key and value do not matter.
    EXPECT_TRUE(plist.readAll().simplified().contains("<key>LSUIElement</key> <true/>"));
}

TEST(RuntimeDirectory, OnlyAPrivateDirectoryOfOurOwnCounts) {
    QTemporaryDir dir;
    const std::string open = dir.filePath("open").toStdString();
    const std::string closed = dir.filePath("closed").toStdString();
    // `mkdir` takes the umask off the mode. With the common 022, 0755 stays 0755, open to group
    // and others, and 0700 stays 0700.
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    // The link points at the directory that passes the check, so its refusal comes from being a
    // link and not from the target's mode.
    ASSERT_EQ(::symlink(closed.c_str(), dir.filePath("link").toStdString().c_str()), 0);
    EXPECT_FALSE(platform::os::isPrivateDirectory(open));
    EXPECT_TRUE(platform::os::isPrivateDirectory(closed));
    EXPECT_FALSE(platform::os::isPrivateDirectory(dir.filePath("link").toStdString()));
}

// The test framework makes a new fixture for each test, so both paths start out in an empty
// temporary directory, in subfolders that do not exist yet.
class Session : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string statePath() const { return dir.filePath("standin/session.state").toStdString(); }
    std::string decisionsPath() const { return dir.filePath("state/accessibility").toStdString(); }
    static constexpr const char* id = "org.flipwright.Flipwright";
};

TEST_F(Session, TwoCopiesShareTrustPreferenceAndItsNotification) {
    platform::qt::StandinSession one(statePath(), decisionsPath(), id);
    platform::qt::StandinSession two(statePath(), decisionsPath(), id);
    int notified = 0;
    // The observer sits on `two` while the change is made through `one`, so a count of 1 has to
    // have crossed between the copies.
    const auto observer = two.distributedCenter.addObserver(
        "SwipeScrollDirectionDidChangeNotification", [&] { ++notified; });

    EXPECT_FALSE(two.accessibility.isProcessTrusted());  // a new user
    one.setTrusted(true);
    one.setNaturalScrolling(false);
    EXPECT_TRUE(two.accessibility.isProcessTrusted());
    // The reset tool's stand-in forgets the decision in the same store.
    platform::native::AccessibilityStore(decisionsPath()).reset(std::string(id));
    // `one` made the grant itself, yet it answers false once another object has reset the store:
    // the decision is looked up again, not remembered.
    EXPECT_FALSE(one.accessibility.isProcessTrusted());

    // A prompt is asked for only while untrusted, and every copy sees it.
    EXPECT_FALSE(one.accessibility.isProcessTrustedWithOptions(true));
    two.reload();
    EXPECT_EQ(two.state().prompts, 1u);
    two.reload();  // what its file watcher does
    // Two reloads give one call, because the second finds no post that was not already delivered.
    EXPECT_EQ(notified, 1);
    two.globalPreferences.synchronize();
    EXPECT_EQ(two.globalPreferences.copyValue("com.apple.swipescrolldirection"), Value(false));

    // Its tap sees the stand-in devices' registry entries.
    EXPECT_NE(two.registry.matchingService(0x1000000A1), 0u);
}

TEST_F(Session, TheWorkspaceListsThisCopyAndTheUtilitiesAndQuitsThem) {
    platform::qt::StandinSession session(statePath(), decisionsPath(), id);
    platform::standin::StandinApplication app;
    platform::standin::StandinBundle bundle;
    platform::qt::RuntimeWorkspace workspace(nullptr, session, app, bundle);
    int launched = 0, terminated = 0;
    const auto a = workspace.onDidLaunch([&] { ++launched; });
    const auto b = workspace.onDidTerminate([&] { ++terminated; });

    const platform::RunningApp mos = session.launchUtility("com.caldis.Mos");
    EXPECT_EQ(launched, 1);
    const std::vector<platform::RunningApp> apps = workspace.runningApplications();
    // This process comes first and the utility second. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].pid, ::getpid());
    EXPECT_EQ(apps[0].bundleIdentifier, "org.flipwright.Flipwright");
    EXPECT_EQ(apps[0].bundlePath, bundle.path);
    EXPECT_EQ(apps[1].bundleIdentifier, "com.caldis.Mos");

    EXPECT_TRUE(workspace.terminate(mos));
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(workspace.runningApplicationsWithBundleIdentifier("com.caldis.Mos").size(), 0u);

    EXPECT_TRUE(workspace.terminate(apps[0]));  // itself: the application's own orderly quit
    EXPECT_EQ(app.terminations, 1);

    EXPECT_TRUE(
        workspace.openURL(std::string(platform::qt::StandinSession::accessibilitySettingsURL)));
    EXPECT_EQ(session.state().settingsOpened, 1u);
}

TEST(Instances, RecordsOfEndedProcessesAreClearedAway) {
    QTemporaryDir dir;
    // The mode is set outright, whatever the directory was created with.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    platform::qt::Instances self(dir.path().toStdString(), "/x/Flipwright.app",
                                 "org.flipwright.Flipwright", "Flipwright");
    ASSERT_EQ(self.claim(), platform::qt::Instances::Claim::primary);

    // A record left by a process that ended: its pid is free now, or names another process.
    QFile stale(dir.filePath("999999999.instance"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Linux pids stay at or below 4194304, so no running process can have this one.
    stale.write("pid=999999999\nstartTime=1\nbundleIdentifier=org.flipwright.Flipwright\n");
    stale.close();
    QFile reused(dir.filePath("1.instance"));  // pid 1 runs, but started long before
    ASSERT_TRUE(reused.open(QIODevice::WriteOnly));
    // The pid alone would match a live process. The start time is what tells them apart, and this
    // one cannot be that of pid 1.
    reused.write("pid=1\nstartTime=999999999999\n");
    reused.close();

    // `running()` does more than list: it also deletes the records it finds stale, which the two
    // `exists()` checks below confirm on disk.
    const auto running = self.running();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].pid, ::getpid());
    EXPECT_EQ(running[0].bundlePath, "/x/Flipwright.app");
    EXPECT_FALSE(stale.exists());
    EXPECT_FALSE(reused.exists());

    self.withdraw();
    // The process is still alive here, so the empty list comes from its record being withdrawn.
    EXPECT_TRUE(self.running().empty());
}

}  // namespace
