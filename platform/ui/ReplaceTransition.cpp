#include "platform/ui/ReplaceTransition.h"

#include <QPainter>

#include "platform/ui/Symbols.h"

namespace platform::ui {

void paintReplacement(QPainter& painter, const QRectF& rect, double progress,
                      const std::function<void(const QRectF&)>& from,
                      const std::function<void(const QRectF&)>& to) {
    const auto scaled = [&](double factor) {
        const QSizeF size = rect.size() * factor;
        return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    };
    const auto draw = [&](const std::function<void(const QRectF&)>& look, double opacity,
                          double factor) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        look(scaled(factor));
        painter.restore();
    };
    if (from && progress < 1.0) draw(from, 1 - progress, 1.0 - 0.3 * progress);
    draw(to, progress, 0.7 + 0.3 * progress);
}

ReplaceTransition::ReplaceTransition(QObject* parent) : QObject(parent) {
    connect(&fade_, &CrossFade::changed, this, &ReplaceTransition::changed);
}

void ReplaceTransition::setSymbol(const std::string& name, bool animated) {
    if (name == to_) return;
    from_ = animated ? to_ : std::string();
    to_ = name;
    if (!from_.empty())
        fade_.start();
    else
        fade_.stop();
    Q_EMIT changed();
}

void ReplaceTransition::paint(QPainter& painter, const QRectF& rect, const QColor& color,
                              QFont::Weight weight) const {
    const bool fading = fade_.isRunning() && !from_.empty();
    std::function<void(const QRectF&)> from;
    if (fading) from = [&](const QRectF& r) { paintSymbol(painter, r, from_, color, weight); };
    paintReplacement(painter, rect, fading ? fade_.progress() : 1.0, from,
                     [&](const QRectF& r) { paintSymbol(painter, r, to_, color, weight); });
}

}  // namespace platform::ui
