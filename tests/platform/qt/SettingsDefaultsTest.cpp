#include "platform/qt/SettingsDefaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using platform::Value;

namespace {

TEST(SettingsDefaults, RegisteredValuesAnswerUntilAValueIsStoredAndStoredOnesSurvive) {
    QTemporaryDir dir;
    const QString file = dir.filePath("org.flipwright.Flipwright.conf");
    {
        platform::qt::SettingsDefaults d(file);
        d.registerDefaults({{"enabled", true}, {"mouseNatural", false}});
        EXPECT_TRUE(d.boolForKey("enabled"));
        EXPECT_FALSE(d.objectForKey("setup.skipMove").has_value());
        d.setBool("mouseNatural", true);
    }
    platform::qt::SettingsDefaults again(file);  // the next run
    EXPECT_EQ(again.objectForKey("mouseNatural"), Value(true));
    EXPECT_FALSE(again.objectForKey("enabled").has_value());  // registered values are not stored

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("horizontal=yes\ncount=0\n");
    raw.close();
    platform::qt::SettingsDefaults edited(file);
    EXPECT_TRUE(edited.boolForKey("horizontal"));
    EXPECT_FALSE(edited.boolForKey("count"));
}

}  // namespace
