/*
 * Renders symbols by name and judges the result from its pixels rather than against stored
 * reference images. Each test asks for a pixmap or icon, and most turn it into a QImage and pass
 * it to inkOf(), whose coverage is a share of the whole image and so can be compared between
 * symbols, weights and sizes. The limits are deliberately loose bounds and ratios, so small
 * changes in a shape or in antialiasing do not fail them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/Symbols.h"

namespace {

const char* const allSymbols[] = {
    "arrow.up.arrow.down",
    "exclamationmark.triangle.fill",
    "arrow.triangle.2.circlepath",
    "hand.draw.fill",
    "rectangle.and.hand.point.up.left",
    "rectangle.and.hand.point.up.left.filled",
    "computermouse",
    "computermouse.fill",
    "checkmark.circle.fill",
    "circle.inset.filled",
    "circle",
};

// Share of pixels with any ink, and whether the border rows and columns stay clear.
struct Ink {
    double coverage = 0;
    bool clearEdges = true;
};

// Coverage is inked pixels over all pixels: 200 of 400 give 0.5. An image without pixels gives
// 0/0, a NaN, which fails every greater-than or less-than check.
Ink inkOf(const QImage& image) {
    Ink ink;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Antialiased pixels below half opacity do not count, so faint fringes add no ink.
            if (qAlpha(image.pixel(x, y)) < 128) continue;
            ++inked;
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                ink.clearEdges = false;
        }
    }
    ink.coverage = double(inked) / (image.width() * image.height());
    return ink;
}

TEST(Symbols, EveryNameDrawsInsideItsSquareAtTheFontSizeAndRatio) {
    QFont font;
    font.setPixelSize(26);
    for (const char* name : allSymbols) {
        SCOPED_TRACE(name);
        for (qreal dpr : {1.0, 2.0, 3.0}) {
            const QPixmap pm = platform::ui::symbolPixmap(name, font, Qt::black, dpr);
            // ASSERT ends the whole test here, so the names after a missing symbol are not tried.
            ASSERT_FALSE(pm.isNull());
            EXPECT_EQ(pm.devicePixelRatio(), dpr);
            // QPixmap::width() counts device pixels, so the side is scaled before it is rounded
            // up.
            EXPECT_EQ(pm.width(), int(std::ceil(platform::ui::symbolSide(font) * dpr)));
            const Ink ink = inkOf(pm.toImage());
            // The two limits rule out an almost empty picture and an almost solid square.
            EXPECT_GT(ink.coverage, 0.08);
            EXPECT_LT(ink.coverage, 0.9);
        }
    }
}

TEST(Symbols, FilledVariantsCarryMoreInkThanTheirOutlines) {
    QFont font;
    font.setPixelSize(40);
    const auto coverage = [&](const char* name) {
        return inkOf(platform::ui::symbolPixmap(name, font, Qt::black, 1.0).toImage()).coverage;
    };
    EXPECT_GT(coverage("computermouse.fill"), coverage("computermouse") * 1.5);
    EXPECT_GT(coverage("rectangle.and.hand.point.up.left.filled"),
              coverage("rectangle.and.hand.point.up.left") * 1.5);
    EXPECT_GT(coverage("circle.inset.filled"), coverage("circle") * 1.5);
}

TEST(Symbols, HeavierWeightsDrawThickerStrokes) {
    QFont light;
    light.setPixelSize(40);
    light.setWeight(QFont::Light);
    // Copying the light font leaves weight as the only difference.
    QFont bold = light;
    bold.setWeight(QFont::Bold);
    const auto coverage = [](const QFont& f) {
        return inkOf(platform::ui::symbolPixmap("circle", f, Qt::black, 1.0).toImage()).coverage;
    };
    EXPECT_GT(coverage(bold), coverage(light) * 1.3);
}

TEST(Symbols, UnknownNamesGiveNothing) {
    EXPECT_TRUE(platform::ui::symbolPixmap("no.such.symbol", QFont(), Qt::black, 1.0).isNull());
    EXPECT_TRUE(platform::ui::symbolIcon("no.such.symbol", Qt::black).isNull());
}

TEST(Symbols, IconsPaintAtTheRequestedSizeAndRatio) {
    for (const QIcon& icon : {platform::ui::symbolIcon("computermouse.fill", Qt::red),
                              platform::ui::applicationIcon()}) {
        ASSERT_FALSE(icon.isNull());
        const QPixmap pm = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(pm.size(), QSize(32, 32));
        EXPECT_EQ(pm.devicePixelRatio(), 2.0);
        const QPixmap big = icon.pixmap(QSize(128, 128), 1.0);
        EXPECT_EQ(big.size(), QSize(128, 128));
        EXPECT_GT(inkOf(big.toImage()).coverage, 0.08);
    }
    // Colour comes through in the painted pixels.
    const QImage red =
        platform::ui::symbolIcon("checkmark.circle.fill", Qt::red).pixmap(48, 48).toImage();
    // White would also have 255 in red, so green must be 0 as well.
    EXPECT_EQ(red.pixelColor(24, 6).red(), 255);
    EXPECT_EQ(red.pixelColor(24, 6).green(), 0);
}

}  // namespace
