/*
 * Exercises the Linux login item inside a temporary folder, where registering writes an autostart
 * file and unregistering removes it. The tests read that file to check what was written, and write
 * it themselves to play a user who has edited it. Status follows the file and the bundle as they
 * are at the time of the call, so no restart or refresh comes between a change and the next
 * question. Register and unregister return an optional error that is empty on success.
 */
#include <gtest/gtest.h>

#include "linux/TempRoot.h"
#include "platform/linux/XdgLoginItems.h"
#include "platform/standin/Standins.h"

namespace {

using platform::LoginItemStatus;
using platform::native::XdgLoginItems;

class LoginItemsTest : public ::testing::Test {
  protected:
    // Makes a bundle on disk whose executable is a script that just exits. The name set here is
    // the one expected in the entry's Name line.
    LoginItemsTest() {
        bundle.path = root + "/Applications/Flipwright.app";
        makeBundle(bundle.path, "exit 0\n");
        bundle.info["CFBundleName"] = "Flipwright";
    }
    std::string entry() { return root + "/config/autostart/org.flipwright.Flipwright.desktop"; }

    // The order of these members matters: the folder must exist before its path is used to build
    // the login item, and the bundle before it is passed on.
    TempRoot root;
    platform::standin::StandinBundle bundle;
    XdgLoginItems items{bundle, root + "/config/autostart"};
};

TEST_F(LoginItemsTest, RegisteringWritesAnAutostartEntryForTheBundleExecutable) {
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    ASSERT_EQ(items.registerApp(), std::nullopt);
    // Compares the whole file, so an added, missing or reordered line fails. The executable's path
    // stands in quotes.
    EXPECT_EQ(readFile(entry()), "[Desktop Entry]\nType=Application\nName=Flipwright\nExec=\"" +
                                     bundle.path +
                                     "/Contents/MacOS/Flipwright\"\n"
                                     "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_EQ(items.registerApp(), std::nullopt);  // again: still one entry, still enabled
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);

    ASSERT_EQ(items.unregisterApp(), std::nullopt);
    EXPECT_FALSE(exists(entry()));
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // Unregistering twice is an error, whereas registering twice is not.
    EXPECT_EQ(items.unregisterApp()->description,
              "The operation couldn't be completed because the login item is not registered.");
}

TEST_F(LoginItemsTest, AnEntryTheUserTurnedOffIsNotEnabledUntilRegisteredAgain) {
    // Covers both keys that turn an entry off, the second one with spaces around the equals sign,
    // which must not hide it.
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled = false"}) {
        SCOPED_TRACE(off);
        writeFile(entry(), std::string("[Desktop Entry]\nType=Application\nExec=x\n") + off + "\n");
        EXPECT_EQ(items.status(), LoginItemStatus::requiresApproval);
        // Registering again replaces the user's edited file, which is why the status goes straight
        // back to enabled.
        ASSERT_EQ(items.registerApp(), std::nullopt);
        EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    }
    // The same keys in another group do not count.
    writeFile(entry(), "[Desktop Entry]\nExec=x\n[Desktop Action Quit]\nHidden=true\n");
    // Hidden=true stands under the Quit action here, so the main group still counts as switched
    // on.
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
}

TEST_F(LoginItemsTest, FailuresCarryADescription) {
    // A plain file takes the folder's place, so the entry cannot be created and the system's
    // reason must appear in the description.
    writeFile(root + "/config/autostart", "a file where the folder would go");
    EXPECT_EQ(items.registerApp()->description,
              "The login item couldn't be registered. Not a directory.");
    // Without an identifier the status is notFound, and both calls must report an error instead of
    // success.
    bundle.identifier.reset();
    EXPECT_EQ(items.status(), LoginItemStatus::notFound);
    EXPECT_TRUE(items.registerApp().has_value());
    EXPECT_TRUE(items.unregisterApp().has_value());
}

TEST(LoginItemExecTest, ThePathIsQuotedAndEscapedForTheDesktopEntry) {
    EXPECT_EQ(XdgLoginItems::execValue("/Apps/Flipwright.app/Contents/MacOS/Flipwright"),
              "\"/Apps/Flipwright.app/Contents/MacOS/Flipwright\"");
    // Argument quoting first (\" \` \$ \\), then %%, then the string escapes (\\ and \n).
    EXPECT_EQ(XdgLoginItems::execValue("/A b/\"q\" `c` $(d) 100% \\e\nf"),
              "\"/A b/\\\\\"q\\\\\" \\\\`c\\\\` \\\\$(d) 100%% \\\\\\\\e\\nf\"");
}

}  // namespace
