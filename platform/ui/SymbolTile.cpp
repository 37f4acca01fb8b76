/*
 * Paints a faint accent-coloured square and, centred on it, a symbol that a transition object
 * holds and draws. The transition's change signal triggers the repaints.
 */
#include "platform/ui/SymbolTile.h"

#include <QGuiApplication>
#include <QPainter>

#include "platform/ui/Shapes.h"
#include "platform/ui/Style.h"
#include "platform/ui/Symbols.h"

namespace platform::ui {

SymbolTile::SymbolTile(const std::string& name, QWidget* parent) : QWidget(parent) {
    transition_.setSymbol(name, false);
    connect(&transition_, &ReplaceTransition::changed, this, qOverload<>(&QWidget::update));
    setFixedSize(side, side);
}

// A tile that is not on screen takes the new symbol without animation.
void SymbolTile::setSymbol(const std::string& name, bool animated) {
    transition_.setSymbol(name, animated && isVisible());
}

void SymbolTile::setContentScale(double scale) {
    scale_ = scale;
    update();
}

void SymbolTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = color(ColorRole::accent, QGuiApplication::palette());
    QColor tint = accent;
    tint.setAlphaF(0.12);
    const QRectF r = QRectF(rect());
    p.fillPath(continuousRoundedRect(r, radius), tint);

    QFont f;
    f.setPixelSize(symbolPoints);
    // The font only carries the size: 26 pixels give a side of 32, placed at (10, 10) when the
    // scale is 1.
    const double s = symbolSide(f) * scale_;
    const QRectF symbolRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    transition_.paint(p, symbolRect, accent, QFont::Medium);
}

}  // namespace platform::ui
