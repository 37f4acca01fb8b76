#include "platform/ui/Symbols.h"

// Placeholder drawings until the symbol set lands.
namespace ui {

QPixmap symbolPixmap(std::string_view, const QFont&, const QColor&, qreal) { return {}; }
QIcon symbolIcon(std::string_view, const QColor&) { return {}; }
QIcon applicationIcon() { return {}; }

}  // namespace ui
