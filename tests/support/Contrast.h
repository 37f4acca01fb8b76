#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <map>

#include "platform/ui/Style.h"

// Contrast as a person sees it, read from rendered pixels rather than from the colours the code
// asks for: anti-aliasing, blending and whatever lies underneath all count.
namespace measure {

// `widget` as its window draws it.
inline QImage rendered(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The area `widget` covers in an image of `window`.
inline QRect areaIn(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The most common colour in `area`: the surface that text or a symbol sits on.
inline QColor background(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

inline double ratio(const QColor& a, const QColor& b) {
    return platform::ui::contrastRatio(a, b);
}

// The pixel in `area` that stands out most from `surface`: for text, the core of its strokes.
inline QColor ink(const QImage& image, const QRect& area, const QColor& surface) {
    QColor best = surface;
    double most = 1.0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (const double contrast = ratio(c, surface); contrast > most) {
                most = contrast;
                best = c;
            }
        }
    }
    return best;
}
inline double inkContrast(const QImage& image, const QRect& area, const QColor& surface) {
    return ratio(ink(image, area, surface), surface);
}
inline double inkContrast(const QImage& image, const QRect& area) {
    return inkContrast(image, area, background(image, area));
}

}  // namespace measure
