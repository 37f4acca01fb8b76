/*
 * Wraps one eased Qt animation from 0 to 1 and sends the same signal for its steps and its end.
 */
#include "platform/ui/CrossFade.h"

#include <QEasingCurve>

namespace platform::ui {

CrossFade::CrossFade(QObject* parent) : QObject(parent) {
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(durationMs);
    animation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this, &CrossFade::changed);
    connect(&animation_, &QVariantAnimation::finished, this, &CrossFade::changed);
}

void CrossFade::start() {
    animation_.stop();
    animation_.start();
}

void CrossFade::stop() {
    if (!isRunning()) return;
    animation_.stop();
    // Stopping by hand before the end emits no finished, so listeners are told here.
    Q_EMIT changed();
}

double CrossFade::progress() const {
    return isRunning() ? animation_.currentValue().toDouble() : 1.0;
}

}  // namespace platform::ui
