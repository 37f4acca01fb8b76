#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <string_view>

// The system symbols the program shows, as our own vector drawings. Each symbol is one filled
// path on a 24-unit square grid; strokes are outlined into the path, so a symbol scales to any
// size and device pixel ratio without blur.
namespace platform::ui {

// The side of the square a symbol takes beside text set in `font`, in logical pixels.
qreal symbolSide(const QFont& font);

// The outline of `name` on the 24-unit grid, with strokes as thick as `weight` asks. An unknown
// name gives an empty path.
QPainterPath symbolPath(std::string_view name, QFont::Weight weight = QFont::Normal);
bool isKnownSymbol(std::string_view name);

// Paints `name` centred in `rect` (which it fills along its shorter side).
void paintSymbol(QPainter& painter, const QRectF& rect, std::string_view name, const QColor& color,
                 QFont::Weight weight = QFont::Normal);

// `name` drawn at the size of `font` (and with its weight) in `color`, sharp at
// `devicePixelRatio`. An unknown name gives an empty pixmap.
QPixmap symbolPixmap(std::string_view name, const QFont& font, const QColor& color,
                     qreal devicePixelRatio);
// The same as an icon that renders sharply at any size it is asked for.
QIcon symbolIcon(std::string_view name, const QColor& color, QFont::Weight weight = QFont::Normal);
// `name` in `color` inside an edge of `edge`, a twelfth of the icon's side wide, so it shows on a
// background of either shade, as a tray icon on an unknown tray must.
QIcon edgedSymbolIcon(std::string_view name, const QColor& color, const QColor& edge);
// The program's own application icon.
QIcon applicationIcon();

}  // namespace platform::ui
