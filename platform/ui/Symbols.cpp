/*
 * Builds the interface's symbols as vector paths and delivers them as paths, pixmaps or icons. A
 * name and a stroke width go through `cachedDraw`, which calls `draw` on first use and keeps the
 * result; `fitGrid` then maps that path into the target rectangle, where it is filled with one
 * colour. Shapes are described in units of a 24 by 24 grid but held at the fine scale, so helpers
 * that take grid coordinates must convert exactly once. An unknown name yields an empty path,
 * which the public functions use as their test for a missing symbol.
 */
#include "platform/ui/Symbols.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace platform::ui {

namespace {

constexpr qreal grid = 24.0;
// Paths are built 16 times larger than the grid: the boolean operations flatten curves at a fixed
// tolerance, which on the bare grid would leave corners visibly polygonal.
constexpr qreal fine = 16.0;
const QTransform up = QTransform::fromScale(fine, fine);

QPainterPath fromGrid(const QPainterPath& p) {
    return up.map(p);
}
// Applies a transform given in grid units to a path built at the fine scale.
QPainterPath transformed(const QTransform& t, const QPainterPath& p) {
    // Qt applies the leftmost matrix first: down to grid units, then `t`, then back up. Mapping
    // with `t` alone would leave its translation 16 times too small.
    return (up.inverted() * t * up).map(p);
}

// Stroke thickness on the grid for a font weight, so a symbol beside bold text looks bold too.
qreal strokeWidth(QFont::Weight weight) {
    if (weight <= QFont::Light) return 1.35;
    if (weight <= QFont::Normal) return 1.6;
    if (weight <= QFont::Medium) return 1.85;
    if (weight <= QFont::DemiBold) return 2.1;
    if (weight <= QFont::Bold) return 2.4;
    return 2.75;
}

// Turns a centre line into a fillable shape. The path must already be at the fine scale while
// `width` is in grid units; a closed path gives a band lying half inside and half outside its
// edge.
QPainterPath outlineOf(const QPainterPath& centreLine, qreal width,
                       Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width * fine);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine).simplified();
}

QPainterPath line(QPointF a, QPointF b) {
    QPainterPath p(a);
    p.lineTo(b);
    return fromGrid(p);
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath p;
    bool first = true;
    for (QPointF q : points) {
        if (first)
            p.moveTo(q);
        else
            p.lineTo(q);
        first = false;
    }
    return fromGrid(p);
}

QPainterPath disk(QPointF centre, qreal radius) {
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    return fromGrid(p);
}

// The radius is that of the stroke's middle: 9.6 with a width of 1.6 covers 8.8 to 10.4.
QPainterPath ring(QPointF centre, qreal radius, qreal width) {
    return outlineOf(disk(centre, radius), width);
}

QPainterPath roundedRect(QRectF rect, qreal radius) {
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return fromGrid(p);
}

// A shaft with an open arrowhead at `tip`.
QPainterPath arrow(QPointF tail, QPointF tip, qreal head, qreal width) {
    // The distance is a divisor, so tail and tip must differ. The head's arms go back and sideways
    // by the same amount, at 45 degrees to the shaft: a tip at (8, 3.5) pointing up with a head of
    // 4.3 has its arms ending at (12.3, 7.8) and (3.7, 7.8).
    const QPointF d = tip - tail;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPainterPath p = line(tail, tip);
    p.addPath(polyline({tip - u * head + n * head, tip, tip - u * head - n * head}));
    return outlineOf(p, width);
}

// A filled arrowhead whose tip lies `reach` ahead of `at` along `dir`.
QPainterPath arrowhead(QPointF at, QPointF dir, qreal reach, qreal halfBase) {
    // `dir` must have length 1, since it is scaled directly by `reach`. The base sits behind `at`
    // by 0.35 of the reach, so the head overlaps the end of the line it finishes.
    const QPointF n(-dir.y(), dir.x());
    QPainterPath p;
    p.moveTo(at + dir * reach);
    p.lineTo(at - dir * (reach * 0.35) + n * halfBase);
    p.lineTo(at - dir * (reach * 0.35) - n * halfBase);
    p.closeSubpath();
    p = fromGrid(p);
    // The added outline rounds the corners and grows the head by 0.4 units on each side.
    return outlineOf(p, 0.8).united(p);
}

// A raised open hand, palm down at the bottom of its box, fingers up.
QPainterPath hand() {
    QPainterPath h = roundedRect(QRectF(7.5, 11.0, 11.0, 10.5), 4.0);
    const qreal fingerTop[] = {6.0, 3.8, 4.4, 6.8};
    for (int i = 0; i < 4; ++i) {
        // Fingers are 2.75 apart and 2.45 wide, which leaves a slit of 0.3 between them. They run
        // down to 14, well inside the palm that starts at 11, so the union has no seam.
        const qreal x = 8.9 + i * 2.75;
        h = h.united(outlineOf(line({x, fingerTop[i]}, {x, 14.0}), 2.45));
    }
    h = h.united(outlineOf(line({8.6, 17.6}, {4.6, 12.6}), 2.7));
    return h.simplified();
}

// A hand with the index finger stretched out, pointing straight up, tip at the origin.
QPainterPath pointingHand() {
    // The round cap adds 1.25 above the line's start at 1.2, which puts the fingertip practically
    // at the origin. The palm's left edge at -1.25 continues the finger's left side.
    QPainterPath h = outlineOf(line({0.0, 1.2}, {0.0, 8.0}), 2.5);
    h = h.united(roundedRect(QRectF(-1.25, 5.2, 7.6, 7.4), 2.8));
    h = h.united(outlineOf(line({-1.0, 10.0}, {-2.9, 7.6}), 2.3));
    return h.simplified();
}

// The pointing hand placed over the bottom right of the trackpad, aiming up and to the left.
QPainterPath placedPointingHand() {
    QTransform t;
    // The later call acts on the points first, so the hand turns about its fingertip and that tip
    // then lands on (13.2, 10.4).
    t.translate(13.2, 10.4);
    t.rotate(-28.0);
    return transformed(t, pointingHand());
}

QPainterPath trackpadWithHand(qreal w, bool filled) {
    const QRectF pad(1.8, 3.2, 16.4, 12.6);
    const QPainterPath h = placedPointingHand();
    // A stroke of 3.0 clears 1.5 units around the hand, so the two shapes stay distinct in a
    // single colour. In the outlined form the hand's own stroke takes half of `w` from that
    // margin: at 1.6, 0.7 stays clear.
    const QPainterPath gap = outlineOf(h, 3.0).united(h);
    QPainterPath rect = filled ? roundedRect(pad, 3.0) : outlineOf(roundedRect(pad, 3.0), w);
    rect = rect.subtracted(gap);
    const QPainterPath shownHand = filled ? h : outlineOf(h, w);
    return rect.united(shownHand).simplified();
}

QPainterPath mouseBody() {
    return roundedRect(QRectF(6.0, 2.0, 12.0, 20.0), 6.0);
}

// Returns a path at the fine scale, empty for a name it doesn't know. Details inside solid shapes
// are cut out as holes, because the whole symbol is later filled with one colour.
QPainterPath draw(std::string_view name, qreal w) {
    const QPointF centre(12.0, 12.0);
    if (name == "arrow.up.arrow.down") {
        QPainterPath p = arrow({8.0, 20.5}, {8.0, 3.5}, 4.3, w);
        return p.united(arrow({16.0, 3.5}, {16.0, 20.5}, 4.3, w));
    }
    if (name == "exclamationmark.triangle.fill") {
        QPainterPath t = polyline({{12.0, 3.2}, {21.8, 20.2}, {2.2, 20.2}, {12.0, 3.2}});
        t.closeSubpath();
        // The 2.6 stroke rounds the corners and pushes each side out by 1.3, so the base reaches
        // 21.5 on the grid.
        QPainterPath shape = t.united(outlineOf(t, 2.6));
        QPainterPath mark = outlineOf(line({12.0, 8.8}, {12.0, 13.6}), 2.3);
        mark = mark.united(disk({12.0, 16.9}, 1.35));
        return shape.subtracted(mark);
    }
    if (name == "arrow.triangle.2.circlepath") {
        const qreal r = 7.6;
        QPainterPath arcs;
        // Two arcs going clockwise, each ending in a filled head.
        for (qreal start : {160.0, -20.0}) {
            // Qt measures angles anticlockwise from three o'clock, so a negative sweep runs
            // clockwise: 160 ends at 42 and -20 ends at -138. That leaves a gap of 62 degrees
            // after each arc for its head.
            const qreal sweep = -118.0;
            QPainterPath a;
            const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
            a.arcMoveTo(box, start);
            a.arcTo(box, start, sweep);
            arcs = arcs.united(outlineOf(fromGrid(a), w, Qt::FlatCap));
            const qreal end = qDegreesToRadians(start + sweep);
            // The sine is subtracted because y grows downwards; `dir` is the clockwise tangent at
            // the same angle.
            const QPointF at(centre.x() + r * std::cos(end), centre.y() - r * std::sin(end));
            const QPointF dir(std::sin(end), std::cos(end));
            arcs = arcs.united(arrowhead(at, dir, 3.4, 3.0));
        }
        return arcs;
    }
    if (name == "hand.draw.fill") {
        QTransform t;
        t.translate(3.0, 0.0);
        t.scale(0.9, 0.9);
        QPainterPath h = transformed(t, hand());
        QPainterPath trail(QPointF(1.8, 21.6));
        trail.cubicTo(3.2, 17.0, 6.8, 23.8, 8.8, 19.8);
        trail = fromGrid(trail);
        const QPainterPath trailLine = outlineOf(trail, w);
        // Removes a band 1.2 units wider than the trail on each side, so the trail stays readable
        // where it crosses the hand.
        h = h.subtracted(outlineOf(trail, w + 2.4));
        return h.united(trailLine);
    }
    if (name == "rectangle.and.hand.point.up.left") return trackpadWithHand(w, false);
    if (name == "rectangle.and.hand.point.up.left.filled") return trackpadWithHand(w, true);
    if (name == "computermouse") {
        QPainterPath p = outlineOf(mouseBody(), w);
        return p.united(outlineOf(line({12.0, 2.0}, {12.0, 8.6}), w));
    }
    if (name == "computermouse.fill") {
        QPainterPath p = mouseBody();
        // The cut starts above the body to go right through its top edge. It ends at 8.8, exactly
        // where the cross cut, 1.4 wide around 9.5, begins.
        p = p.subtracted(outlineOf(line({12.0, 0.0}, {12.0, 8.8}), 1.4, Qt::FlatCap));
        return p.subtracted(outlineOf(line({4.0, 9.5}, {20.0, 9.5}), 1.4, Qt::FlatCap));
    }
    if (name == "checkmark.circle.fill") {
        const QPainterPath tick =
            outlineOf(polyline({{7.3, 12.5}, {10.6, 15.8}, {16.8, 8.7}}), 2.3);
        return disk(centre, 10.2).subtracted(tick);
    }
    if (name == "circle.inset.filled") {
        return ring(centre, 9.6, w).united(disk(centre, 5.6));
    }
    if (name == "circle") return ring(centre, 9.6, w);
    return {};
}

// The boolean operations are the costly part, and the same few symbols are drawn again and again.
const QPainterPath& cachedDraw(std::string_view name, qreal w) {
    // Entries are never erased and a map's nodes don't move, so the returned references stay valid
    // as the cache grows. Unknown names are kept too, as empty paths.
    static std::map<std::pair<std::string, qreal>, QPainterPath, std::less<>> cache;
    auto key = std::make_pair(std::string(name), w);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, draw(name, w)).first;
    return it->second;
}

// Centres the largest square that fits. For a 48 by 32 rectangle the side is 32 and the scale 32 /
// 384, so the grid's middle (12, 12) lands on (24, 16).
QTransform fitGrid(const QRectF& rect) {
    const qreal side = std::min(rect.width(), rect.height());
    QTransform t;
    t.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    t.scale(side / (grid * fine), side / (grid * fine));
    return t;
}

QColor forMode(QColor color, QIcon::Mode mode) {
    if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.35);
    return color;
}

// Paints on demand at whatever size is asked, so icons stay sharp on any display.
class PaintedIconEngine final : public QIconEngine {
  public:
    using Painter = std::function<void(QPainter&, const QRectF&, QIcon::Mode)>;
    explicit PaintedIconEngine(Painter paint) : paint_(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paint_(*painter, rect, mode);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // `size` is in device pixels here; the result carries `scale` as its pixel ratio.
        QPixmap pm(size);
        // A new pixmap's contents are undefined, so it has to be cleared before painting.
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        // Set only after painting: with the ratio already in place the painter would work in
        // logical units and draw the icon `scale` times too large.
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }
    QString key() const override { return QStringLiteral("flipwright.painted"); }
    bool isNull() override { return false; }

  private:
    Painter paint_;
};

void paintApplicationIcon(QPainter& p, const QRectF& rect) {
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // A tile a little inside the square, as desktop icons leave room around them.
    const QRectF tile = box.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0.0, QColor(0x4f, 0x9c, 0xff));
    fill.setColorAt(1.0, QColor(0x3a, 0x3f, 0xd9));
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, tile.width() * 0.225, tile.width() * 0.225);
    p.fillPath(tilePath, fill);

    // Two opposed arrows: the left one white (the trackpad's way), the right one warm.
    const QTransform t =
        fitGrid(tile.adjusted(side * 0.16, side * 0.16, -side * 0.16, -side * 0.16));
    const qreal w = 2.6;
    p.fillPath(t.map(arrow({8.0, 20.5}, {8.0, 3.5}, 4.6, w)), Qt::white);
    p.fillPath(t.map(arrow({16.0, 3.5}, {16.0, 20.5}, 4.6, w)), QColor(0xff, 0xc8, 0x57));
}

}  // namespace

qreal symbolSide(const QFont& font) {
    // `pixelSize()` is -1 for a font set in points, which is then converted at 96 dots per inch:
    // 12 points are 16 pixels and give a side of 20.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return std::ceil(size * 1.2);
}

QPainterPath symbolPath(std::string_view name, QFont::Weight weight) {
    return up.inverted().map(cachedDraw(name, strokeWidth(weight)));
}

bool isKnownSymbol(std::string_view name) {
    // The path drawn for this test stays in the cache, so asking again costs only a lookup.
    return !cachedDraw(name, strokeWidth(QFont::Normal)).isEmpty();
}

void paintSymbol(QPainter& painter, const QRectF& rect, std::string_view name, const QColor& color,
                 QFont::Weight weight) {
    const QPainterPath& path = cachedDraw(name, strokeWidth(weight));
    if (path.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(fitGrid(rect).map(path), color);
    painter.restore();
}

QPixmap symbolPixmap(std::string_view name, const QFont& font, const QColor& color,
                     qreal devicePixelRatio) {
    if (!isKnownSymbol(name)) return {};
    const qreal side = symbolSide(font);
    // Rounds up so that a fractional ratio doesn't crop the symbol: 14 at 1.25 is 17.5, hence 18
    // pixels.
    const int pixels = static_cast<int>(std::ceil(side * devicePixelRatio));
    QPixmap pm(pixels, pixels);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        paintSymbol(p, QRectF(0, 0, pixels, pixels), name, color,
                    static_cast<QFont::Weight>(font.weight()));
    }
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QIcon symbolIcon(std::string_view name, const QColor& color, QFont::Weight weight) {
    if (!isKnownSymbol(name)) return {};
    // The engine paints long after this call returns, so it needs its own copy of the name, not
    // the view. The icon owns the engine.
    std::string key(name);
    return QIcon(
        new PaintedIconEngine([key, color, weight](QPainter& p, const QRectF& r, QIcon::Mode mode) {
            paintSymbol(p, r, key, forMode(color, mode), weight);
        }));
}

QIcon edgedSymbolIcon(std::string_view name, const QColor& color, const QColor& edge) {
    if (!isKnownSymbol(name)) return {};
    std::string key(name);
    return QIcon(
        new PaintedIconEngine([key, color, edge](QPainter& p, const QRectF& r, QIcon::Mode mode) {
            // The edge is a twelfth of the icon's side but at least one unit. At 24 it is 2, and
            // insetting the glyph by as much leaves room for it.
            const double e = std::max(1.0, std::min(r.width(), r.height()) / 12.0);
            const QPainterPath glyph =
                fitGrid(r.adjusted(e, e, -e, -e)).map(cachedDraw(key, strokeWidth(QFont::Normal)));
            QPainterPathStroker stroker;
            // The stroke is centred on the glyph's outline, so twice `e` shows `e` outside; the
            // glyph, filled afterwards, covers the inner half.
            stroker.setWidth(2 * e);
            stroker.setJoinStyle(Qt::RoundJoin);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(stroker.createStroke(glyph), forMode(edge, mode));
            p.fillPath(glyph, forMode(color, mode));
            p.restore();
        }));
}

// The mode is ignored, so the disabled icon looks like the normal one.
QIcon applicationIcon() {
    return QIcon(new PaintedIconEngine(
        [](QPainter& p, const QRectF& r, QIcon::Mode) { paintApplicationIcon(p, r); }));
}

}  // namespace platform::ui
