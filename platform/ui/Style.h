#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// Text styles and colour roles of the interface. Sizes are in points, which are Qt's logical
// pixels; colours follow the desktop palette, light or dark.
namespace platform::ui {

enum class TextStyle { title, title2, headline, body, callout, caption };
enum class ColorRole { primary, secondary, tertiary, quaternary, accent, orange, green, red };

// The interface's typeface: the system's on a Mac; elsewhere Inter where it is installed, else
// the desktop's default.
QFont interfaceFont();

// The application font at the style's size (and weight, for the headline).
QFont textFont(TextStyle style);
QFont textFont(TextStyle style, QFont::Weight weight);

// Whether `palette` is a dark one: its window is darker than its text.
bool isDark(const QPalette& palette);
QColor color(ColorRole role, const QPalette& palette);
QColor color(ColorRole role);  // against the application palette

// Fixed light and dark palettes, for pictures that must not depend on the desktop's theme.
QPalette lightPalette();
QPalette darkPalette();

// Surfaces of a grouped form.
QColor formBackground(const QPalette& palette);
QColor boxBackground(const QPalette& palette);
QColor separator(const QPalette& palette);
// The edge of a control and the track of a switch that is off: at least 3:1 against the box.
QColor controlEdge(const QPalette& palette);
QColor switchOffFill(const QPalette& palette);

// Metrics shared by the form pieces.
struct FormMetrics {
    static constexpr int margin = 20;  // between the window edge and the boxes
    // Tight enough vertically that the settings form holds a warning without scrolling.
    static constexpr int marginV = 10;         // above the first section and below the last
    static constexpr int sectionSpacing = 10;  // between one section and the next
    static constexpr int boxRadius = 8;
    static constexpr int rowPaddingH = 12;
    static constexpr int rowPaddingV = 5;
    static constexpr int rowMinHeight = 22;
    static constexpr int titleGap = 4;  // between a section title or note and its box
};

}  // namespace platform::ui
