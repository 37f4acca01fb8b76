/*
 * Fetches the application icon once, at construction, and paints it over the whole of a fixed
 * square widget.
 */
#include "platform/ui/ApplicationIconView.h"

#include <QPainter>

#include "platform/ui/Symbols.h"

namespace platform::ui {

ApplicationIconView::ApplicationIconView(int side, QWidget* parent)
    : QWidget(parent), icon_(applicationIcon()) {
    setFixedSize(side, side);
}

void ApplicationIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    icon_.paint(&p, rect());
}

}  // namespace platform::ui
