#pragma once

#include <QPainterPath>
#include <QPalette>
#include <QRectF>

class QPainter;

// Outlines the kit draws with.
namespace platform::ui {

// A rounded rectangle with continuous corners: each curve leaves the straight edge gradually
// instead of at a point.
QPainterPath continuousRoundedRect(const QRectF& r, double radius);

// The edge of a control, one point wide in the control edge colour.
void strokeEdge(QPainter& p, const QRectF& r, double radius, const QPalette& palette);

}  // namespace platform::ui
