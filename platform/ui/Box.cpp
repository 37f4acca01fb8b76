/*
 * Stacks rows in a vertical layout and paints the rounded background and the hairlines behind
 * them, reading the rows' current geometry at each paint.
 */
#include "platform/ui/Box.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/Style.h"

namespace platform::ui {

Box::Box(QWidget* parent) : QWidget(parent) {
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(1);  // room for the hairline between rows
}

void Box::addRow(QWidget* row) {
    row->setContentsMargins(FormMetrics::rowPaddingH, FormMetrics::rowPaddingV,
                            FormMetrics::rowPaddingH, FormMetrics::rowPaddingV);
    // The minimum height includes the contents margins, so the padding is added on both sides to
    // leave rowMinHeight for the content.
    row->setMinimumHeight(FormMetrics::rowMinHeight + 2 * FormMetrics::rowPaddingV);
    rows_->addWidget(row);
}

int Box::rowCount() const {
    return rows_->count();
}

void Box::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    // Half a point in, so that the 1-wide outline is not cut at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(separator(pal), 1));
    p.setBrush(boxBackground(pal));
    p.drawRoundedRect(r, FormMetrics::boxRadius, FormMetrics::boxRadius);
    // Hairlines between visible rows, inset from the leading edge as grouped lists draw them.
    p.setPen(QPen(separator(pal), 1));
    bool first = true;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        if (!row || row->isHidden()) continue;
        if (!first) {
            // The middle of the 1-point gap above the row: a row at 41 gets its line at 40.5.
            const double y = row->geometry().top() - 0.5;
            p.drawLine(QPointF(FormMetrics::rowPaddingH, y),
                       QPointF(width() - FormMetrics::rowPaddingH, y));
        }
        first = false;
    }
}

}  // namespace platform::ui
