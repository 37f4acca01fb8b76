/*
 * Checks how a bundle's folder is derived from its executable's path, first on literal paths and
 * then on the bundle the build produced, whose property list is also read.
 */
#include "platform/qt/FileBundle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <utility>

#include "platform/Product.h"

using platform::qt::FileBundle;

namespace {

TEST(FileBundle, FindsTheBundleFromItsExecutable) {
    // Only a named .app folder with Contents/MacOS directly below it counts as a bundle; otherwise
    // the answer is the executable's own folder. Dots and doubled slashes are resolved first, so
    // //a/./b//../ becomes /a/, and a .. at the root stays there.
    const std::pair<const char*, const char*> cases[] = {
        {"/Applications/Flipwright.app/Contents/MacOS/Flipwright", "/Applications/Flipwright.app"},
        {"/a/b/Flipwright.app/Contents/MacOS/../MacOS/Flipwright", "/a/b/Flipwright.app"},
        {"/usr/local/bin/flipwright", "/usr/local/bin"},
        {"/a/Flipwright.app/MacOS/Flipwright", "/a/Flipwright.app/MacOS"},
        {"/a/.app/Contents/MacOS/Flipwright", "/a/.app/Contents/MacOS"},
        // Names are bytes: a folder that is not UTF-8 text stays as the file system spells it.
        {"/a/caf\xe9/Flipwright.app/Contents/MacOS/Flipwright", "/a/caf\xe9/Flipwright.app"},
        {"//a/./b//../Flipwright.app/Contents/MacOS/Flipwright", "/a/Flipwright.app"},
        {"/../Flipwright.app/Contents/MacOS/Flipwright", "/Flipwright.app"},
        {"/Flipwright", "/"},
    };
    for (const auto& [executable, bundle] : cases) {
        EXPECT_EQ(FileBundle::bundlePathFor(executable), bundle) << executable;
    }
}

TEST(FileBundle, TheBuiltBundleCarriesItsIdentityAndStaysOutOfTheDock) {
    const std::string bundle = FLIPWRIGHT_BUILT_BUNDLE;
    FileBundle b(bundle + "/Contents/MacOS/Flipwright");
    EXPECT_EQ(b.bundlePath(), bundle);
    EXPECT_EQ(b.bundleIdentifier(), platform::bundleIdentifier);
    EXPECT_EQ(b.infoString("CFBundleShortVersionString"), FLIPWRIGHT_VERSION);
    QFile plist(QString::fromStdString(bundle) + "/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    // simplified() turns the line break and indentation between key and value into one space, so
    // the match doesn't depend on the file's layout.
    EXPECT_TRUE(plist.readAll().simplified().contains("<key>LSUIElement</key> <true/>"));
}

}  // namespace
