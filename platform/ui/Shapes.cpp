#include "platform/ui/Shapes.h"

#include <QPainter>

#include "platform/ui/Style.h"

namespace platform::ui {

QPainterPath continuousRoundedRect(const QRectF& r, double radius) {
    // A cubic reaching a little further along each side than a circular arc would.
    const double k = radius * 1.28;
    QPainterPath path;
    path.moveTo(r.left() + k, r.top());
    path.lineTo(r.right() - k, r.top());
    path.cubicTo(r.right() - k * 0.33, r.top(), r.right(), r.top() + k * 0.33, r.right(),
                 r.top() + k);
    path.lineTo(r.right(), r.bottom() - k);
    path.cubicTo(r.right(), r.bottom() - k * 0.33, r.right() - k * 0.33, r.bottom(), r.right() - k,
                 r.bottom());
    path.lineTo(r.left() + k, r.bottom());
    path.cubicTo(r.left() + k * 0.33, r.bottom(), r.left(), r.bottom() - k * 0.33, r.left(),
                 r.bottom() - k);
    path.lineTo(r.left(), r.top() + k);
    path.cubicTo(r.left(), r.top() + k * 0.33, r.left() + k * 0.33, r.top(), r.left() + k, r.top());
    path.closeSubpath();
    return path;
}

void strokeEdge(QPainter& p, const QRectF& r, double radius, const QPalette& palette) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(controlEdge(palette), 1));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

}  // namespace platform::ui
