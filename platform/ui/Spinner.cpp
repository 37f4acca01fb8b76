/*
 * Draws twelve spokes around the centre and fades them by age, so that advancing one phase number
 * makes the wheel turn clockwise. A timer steps the phase and asks for a repaint; the show and
 * hide events start and stop it, so a hidden spinner costs no ticks.
 */
#include "platform/ui/Spinner.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "platform/ui/Accessible.h"
#include "platform/ui/Style.h"

namespace platform::ui {

Spinner::Spinner(QWidget* parent, int side) : QWidget(parent), side_(side) {
    installAccessibility();
    setFixedSize(side, side);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 12;
        update();
    });
}

void Spinner::showEvent(QShowEvent*) {
    timer_.start();
}
void Spinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = color(ColorRole::primary, QGuiApplication::palette());
    p.translate(width() / 2.0, height() / 2.0);
    const double outer = side_ / 2.0;
    const double w = std::max(1.5, side_ / 9.0);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // The spoke at the phase is darkest; the ones behind it fade.
        const int age = (phase_ - i + 12) % 12;
        // Age runs from 0 to 11, so opacity falls from 0.9 to about 0.14 of the base colour's.
        c.setAlphaF(base.alphaF() * (1.0 - age / 13.0) * 0.9);
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -outer * 0.5), QPointF(0, -outer + w / 2));
        p.rotate(30);
    }
}

}  // namespace platform::ui
