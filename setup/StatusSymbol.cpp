/*
 * Shows one symbol and, when it changes, blends the replaced look into the new one. set() only
 * stores the two looks; the referenced cross-fade, run by its owner, supplies progress and
 * triggers repaints, so it has to outlive the widget. Painting passes an empty function for the
 * old look when nothing fades.
 */
#include "setup/StatusSymbol.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <functional>

#include "platform/ui/ReplaceTransition.h"
#include "platform/ui/Symbols.h"

StatusSymbol::StatusSymbol(const platform::ui::CrossFade& fade, QWidget* parent)
    : QWidget(parent), fade_(fade) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&fade_, &platform::ui::CrossFade::changed, this, qOverload<>(&QWidget::update));
}

bool StatusSymbol::set(const std::string& name, platform::ui::ColorRole role, bool animated) {
    if (name == to_.name && role == to_.role) return false;
    // An empty old look keeps isFading() false even while `fade_` runs, so a first symbol or an
    // unanimated change appears at full progress.
    from_ = animated && !to_.name.empty() ? to_ : Look{};
    to_ = {name, role};
    update();
    return true;
}

QSize StatusSymbol::sizeHint() const {
    QFont font = QGuiApplication::font();
    font.setPixelSize(symbolPoints);
    const int side = static_cast<int>(std::ceil(platform::ui::symbolSide(font)));
    return {side, side};
}

void StatusSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    const auto draw = [&](const Look& look) {
        return [&p, &pal, look](const QRectF& r) {
            platform::ui::paintSymbol(p, r, look.name, platform::ui::color(look.role, pal));
        };
    };
    platform::ui::paintReplacement(p, QRectF(rect()), progress(),
                                   isFading() ? draw(from_) : std::function<void(const QRectF&)>(),
                                   draw(to_));
}
