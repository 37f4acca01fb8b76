/*
 * Shows one symbol through a transition object whose change signal triggers repaints. The font
 * gives both size and stroke weight, and the colour role is resolved at each paint against the
 * application palette.
 */
#include "platform/ui/SymbolView.h"

#include <QGuiApplication>
#include <QPainter>

#include "platform/ui/Symbols.h"

namespace platform::ui {

SymbolView::SymbolView(const std::string& name, const QFont& font, ColorRole role, QWidget* parent)
    : QWidget(parent), font_(font), role_(role) {
    transition_.setSymbol(name, false);
    connect(&transition_, &ReplaceTransition::changed, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const std::string& name, bool animated) {
    transition_.setSymbol(name, animated && isVisible());
}

// `symbolSide` already rounds up to a whole number, so the cast loses nothing.
QSize SymbolView::sizeHint() const {
    const int side = static_cast<int>(symbolSide(font_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    transition_.paint(p, rect(), color(role_, QGuiApplication::palette()),
                      static_cast<QFont::Weight>(font_.weight()));
}

}  // namespace platform::ui
