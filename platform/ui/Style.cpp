#include "platform/ui/Style.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace platform::ui {

namespace {

int pixelSize(TextStyle style) {
    switch (style) {
        case TextStyle::title:
            return 22;
        case TextStyle::title2:
            return 17;
        case TextStyle::headline:
            return 13;
        case TextStyle::body:
            return 13;
        case TextStyle::callout:
            return 12;
        case TextStyle::caption:
            return 10;
    }
    return 13;
}

QColor withAlpha(QColor c, qreal alpha) {
    c.setAlphaF(alpha);
    return c;
}

}  // namespace

QFont interfaceFont() {
    QFont f = QGuiApplication::font();
#ifndef Q_OS_MACOS
    static const bool hasInter = QFontDatabase::families().contains(QStringLiteral("Inter"));
    if (hasInter) f.setFamilies({QStringLiteral("Inter")});
    // Our labels are short plain text. Shaping them through the font's layout tables would add
    // little but kerning, yet keep those tables and the shaper's code resident all day; scripts
    // that need shaping (Arabic, say) are still shaped.
    f.setStyleStrategy(QFont::PreferNoShaping);
#endif
    return f;
}

QFont textFont(TextStyle style) {
    return textFont(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont textFont(TextStyle style, QFont::Weight weight) {
    QFont f = interfaceFont();
    f.setPixelSize(pixelSize(style));
    f.setWeight(weight);
    return f;
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

QColor color(ColorRole role, const QPalette& palette) {
    const bool dark = isDark(palette);
    // Label colours are the palette's text at falling strength, as the desktop's own are.
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    switch (role) {
        case ColorRole::primary:
            return withAlpha(text, 0.85);
        case ColorRole::secondary:
            return withAlpha(text, dark ? 0.55 : 0.5);
        case ColorRole::tertiary:
            return withAlpha(text, dark ? 0.25 : 0.26);
        case ColorRole::quaternary:
            return withAlpha(text, 0.1);
        case ColorRole::accent: {
            // The desktop's selection colour stands for its accent; a grey one would carry no tint.
            const QColor highlight = palette.color(QPalette::Highlight);
            if (highlight.hsvSaturationF() > 0.25) return highlight;
            return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
        }
        case ColorRole::orange:
            return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
        case ColorRole::green:
            return dark ? QColor(50, 215, 75) : QColor(40, 205, 65);
        case ColorRole::red:
            return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    }
    return text;
}

QColor color(ColorRole role) {
    return color(role, QGuiApplication::palette());
}

QColor formBackground(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

QColor boxBackground(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    return isDark(palette) ? window.lighter(135) : window.lighter(106);
}

QColor separator(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26);
}

QColor controlEdge(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 255, 255, 112) : QColor(0, 0, 0, 112);
}

QColor switchOffFill(const QPalette& palette) {
    return isDark(palette) ? QColor(128, 128, 134) : QColor(142, 142, 147);
}

QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 122, 255));
    return p;
}

QPalette darkPalette() {
    QPalette p = lightPalette();
    p.setColor(QPalette::Window, QColor(38, 38, 40));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(60, 60, 62));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    return p;
}

}  // namespace platform::ui
