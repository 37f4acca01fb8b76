/*
 * Checks that source names parse by exact, case-sensitive match, and that unknown or empty text
 * gives no value instead of a default.
 */
#include <gtest/gtest.h>

#include "pipeline/Source.h"

namespace {

TEST(SourceTest, RawValues) {
    EXPECT_EQ(sourceFromRawValue("trackpad"), Source::trackpad);
    EXPECT_EQ(sourceFromRawValue("mouse"), Source::mouse);
    EXPECT_EQ(sourceFromRawValue("Trackpad"), std::nullopt);
    EXPECT_EQ(sourceFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(Source::mouse), "mouse");
}

}  // namespace
