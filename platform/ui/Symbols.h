#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <string_view>

// The system symbols the program shows, as our own vector drawings.
namespace ui {

// `name` drawn at the size of `font` in `color`, sharp at `devicePixelRatio`. An unknown name
// gives an empty pixmap.
QPixmap symbolPixmap(std::string_view name, const QFont& font, const QColor& color,
                     qreal devicePixelRatio);
// The same as an icon that renders sharply at any size it is asked for.
QIcon symbolIcon(std::string_view name, const QColor& color);
// The program's own application icon.
QIcon applicationIcon();

}  // namespace ui
