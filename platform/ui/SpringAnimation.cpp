#include "platform/ui/SpringAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

double springValue(const Spring& spring, double t) {
    if (t <= 0) return 0.0;
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-6);
    const double zeta = std::max(spring.dampingFraction, 0.0);
    if (zeta < 1.0) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    // Critically damped (and anything stiffer is treated the same way).
    return 1 - std::exp(-omega * t) * (1 + omega * t);
}

double springSettlingTime(const Spring& spring) {
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-6);
    const double zeta = std::clamp(spring.dampingFraction, 0.05, 1.0);
    constexpr double tolerance = 1e-3;
    if (zeta < 1.0) {
        // The envelope of the deviation is at most this amplitude times the decay.
        const double amplitude = 1 / std::sqrt(1 - zeta * zeta);
        return std::log(amplitude / tolerance) / (zeta * omega);
    }
    // Solve (1 + ωt)e^(-ωt) = tolerance by stepping; it converges in a few rounds.
    double t = std::log(1 / tolerance) / omega;
    for (int i = 0; i < 8; ++i)
        t = std::log((1 + omega * t) / tolerance) / omega;
    return t;
}

SpringAnimation::SpringAnimation(Spring spring, QObject* parent)
    : QVariantAnimation(parent), spring_(spring) {
    setStartValue(0.0);
    setEndValue(1.0);
    setEasingCurve(QEasingCurve::Linear);
    setDuration(static_cast<int>(std::ceil(springSettlingTime(spring_) * 1000)));
}

void SpringAnimation::restart() {
    stop();
    ++starts_;
    start();
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to,
                                       qreal progress) const {
    const double a = from.toDouble();
    const double b = to.toDouble();
    if (progress >= 1.0) return b;  // land exactly at rest
    const double seconds = progress * duration() / 1000.0;
    return a + (b - a) * springValue(spring_, seconds);
}

}  // namespace platform::ui
