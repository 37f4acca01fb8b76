#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/LinuxProcesses.h"
#include "platform/session/SessionState.h"
#include "platform/session/SessionStore.h"
#include "platform/standin/StandinProcesses.h"
#include "support/ExtendedAttributes.h"
#include "support/TempRoot.h"

namespace {

using platform::linux::LinuxProcesses;
using platform::session::SessionState;
using platform::session::SessionStore;

const std::string tools = FLIPWRIGHT_TOOL_DIR;

TEST(ProcessesTest, MacToolPathsStandForTheStandinsWhichTheShellGetsOnlyAsArguments) {
    const LinuxProcesses processes("/opt/it's here");
    using Resolved = std::pair<std::string, std::vector<std::string>>;
    EXPECT_EQ(
        processes.resolve("/usr/bin/xattr", {"-dr", "com.apple.quarantine", "/A b"}),
        (Resolved{"/opt/it's here/flipwright-xattr", {"-dr", "com.apple.quarantine", "/A b"}}));
    EXPECT_EQ(processes.resolve("/usr/bin/tccutil", {"reset"}).first,
              "/opt/it's here/flipwright-tccutil");
    // The bundle path stays $0, word for word, tool paths and all; the opener follows as $1.
    const std::string path = "/x /usr/bin/xattr ;touch PWNED; /usr/bin/open \"$0\"";
    EXPECT_EQ(processes.resolve("/bin/sh", {"-c", "sleep 1; /usr/bin/open \"$0\"", path}),
              (Resolved{"/bin/sh",
                        {"-c", "sleep 1; \"$1\" \"$0\"", path, "/opt/it's here/flipwright-open"}}));
    // Command text the program does not run is left exactly as it is.
    for (const std::vector<std::string>& other : std::vector<std::vector<std::string>>{
             {"-c", "/usr/bin/open \"$0\"", "/A.app"},
             {"-c", "sleep 1; /usr/bin/open \"$0\""},
             {"-c", "sleep 1; /usr/bin/open \"$0\"", "/A.app", "extra"}}) {
        EXPECT_EQ(processes.resolve("/bin/sh", other), (Resolved{"/bin/sh", other}));
    }
    EXPECT_EQ(processes.resolve("/bin/echo", {"-c", "/usr/bin/open"}).second[1], "/usr/bin/open");
    // Outside every bundle: still there when the running bundle is in the Trash.
    EXPECT_EQ(LinuxProcesses::defaultToolDirectory(), tools);
    EXPECT_EQ(LinuxProcesses::defaultToolDirectory().find(".app/"), std::string::npos);
}

TEST(ProcessesTest, WaitsForTheToolAndReportsOneThatCannotStart) {
    TempRoot root;
    LinuxProcesses processes(tools);
    const std::string marker = root + "/ended";
    // Each argument arrives as it stands: the marker path is the shell's $0, not command text.
    EXPECT_EQ(processes.launchAndWait(
                  "/bin/sh", {"-c", "sleep 0.2; echo \"$1\" > \"$0\"", marker, "a b; $(false)"}),
              std::nullopt);
    EXPECT_EQ(readFile(marker), "a b; $(false)\n");  // there on return: it was waited for

    EXPECT_EQ(processes.launchAndWait("/nonexistent/tool", {})->description,
              "\"/nonexistent/tool\" couldn't be started. No such file or directory.");
    writeFile(root + "/plain", "not executable", 0644);
    EXPECT_TRUE(processes.launchDetached(root + "/plain", {}).has_value());
    EXPECT_EQ(LinuxProcesses(root.path).launchAndWait("/usr/bin/xattr", {})->description,
              "\"/usr/bin/xattr\" couldn't be started. No such file or directory.");
}

TEST(ProcessesTest, ADetachedProcessRunsOnWithoutBeingWaitedFor) {
    TempRoot root;
    const std::string fifo = root + "/go", out = root + "/out";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The child blocks until we write; returning at all shows nobody waited for it.
    ASSERT_EQ(LinuxProcesses(tools).launchDetached(
                  "/bin/sh", {"-c", "read line < \"$0\"; echo \"$line\" > \"$1\"", fifo, out}),
              std::nullopt);
    const int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "released\n", 9), 9);
    close(fd);
    EXPECT_EQ(awaitFile(out), "released\n");
}

TEST(StandinToolsTest, QuarantineRemovalClearsTheWholeTreeAndFollowsNoLink) {
    TempRoot root;
    const std::string copy = root + "/Applications/Flipwright.app";
    makeBundle(copy, "exit 0\n");
    writeFile(root + "/elsewhere", "outside");
    symlink((root + "/elsewhere").c_str(), (copy + "/Contents/Link").c_str());
    for (const std::string& path :
         {copy, copy + "/Contents/MacOS/Flipwright", root + "/elsewhere"}) {
        ASSERT_EQ(setxattr(path.c_str(), quarantine, "q", 1, 0), 0);
    }
    setxattr((copy + "/Contents/Info.plist").c_str(), "user.other", "o", 1, 0);
    chmod((copy + "/Contents/MacOS").c_str(), 0555);

    // The program names the path as it sees it; the tool takes it below the same root.
    LinuxProcesses processes(tools, {{"FLIPWRIGHT_ROOT", root.path}});
    ASSERT_EQ(processes.launchAndWait("/usr/bin/xattr", {"-dr", "com.apple.quarantine",
                                                         "/Applications/Flipwright.app"}),
              std::nullopt);
    EXPECT_EQ(attribute(copy, quarantine), std::nullopt);
    EXPECT_EQ(attribute(copy + "/Contents/MacOS/Flipwright", quarantine), std::nullopt);
    EXPECT_EQ(attribute(copy + "/Contents/Info.plist", "user.other"), "o");
    EXPECT_EQ(attribute(root + "/elsewhere", quarantine), "q");
}

TEST(StandinToolsTest, PermissionResetForgetsOnlyTheNamedDecisionInTheSessionFile) {
    TempRoot root;
    SessionStore store(root + "/config/session.state");
    store.update([](SessionState& s) {
        s.accessibility = {{"org.flipwright.Flipwright", true}, {"org.other App", false}};
        s.prompts = 3;
    });
    LinuxProcesses processes(tools, {{"FLIPWRIGHT_SESSION_STATE", store.path()}});
    const auto decision = [&](const char* id) { return store.load().decision(id); };

    ASSERT_EQ(processes.launchAndWait("/usr/bin/tccutil",
                                      {"reset", "Accessibility", "org.flipwright.Flipwright"}),
              std::nullopt);
    EXPECT_EQ(decision("org.flipwright.Flipwright"), std::nullopt);
    EXPECT_EQ(decision("org.other App"), false);
    EXPECT_EQ(store.load().prompts, 3u);  // the rest of the session stays

    processes.launchAndWait("/usr/bin/tccutil", {"reset", "Camera", "org.other App"});
    EXPECT_EQ(decision("org.other App"), false);  // a service the session does not keep
    processes.launchAndWait("/usr/bin/tccutil", {"reset", "Accessibility"});
    EXPECT_EQ(decision("org.other App"), std::nullopt);
}

TEST(StandinToolsTest, OpenStartsTheExecutableTheBundleNames) {
    TempRoot root;
    LinuxProcesses processes(tools, {{"FLIPWRIGHT_ROOT", root.path}});
    makeBundle(root + "/Applications/Named.app",
               "printf '%s|%s' \"$0\" \"${FLIPWRIGHT_ROOT-unset}\" > \"$(dirname \"$0\")/ran\"\n");
    writeFile(root + "/Applications/Named.app/Contents/MacOS/Other", "#!/bin/sh\nexit 1\n", 0755);
    // Without an Info.plist, the one file in Contents/MacOS.
    writeFile(root + "/Applications/Single.app/Contents/MacOS/Run",
              "#!/bin/sh\necho single > \"$(dirname \"$0\")/ran\"\n", 0755);

    ASSERT_EQ(processes.launchAndWait("/usr/bin/open",
                                      {"/Applications/Named.app", "/Applications/Single.app"}),
              std::nullopt);
    EXPECT_EQ(awaitFile(root + "/Applications/Named.app/Contents/MacOS/ran"),
              root + "/Applications/Named.app/Contents/MacOS/Flipwright|unset");
    EXPECT_EQ(awaitFile(root + "/Applications/Single.app/Contents/MacOS/ran"), "single\n");
}

}  // namespace
