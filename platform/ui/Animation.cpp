/*
 * Computes a damped spring in closed form and drives the motion built on it. SpringAnimation takes
 * its duration from the settling time and maps each tick through the spring's curve, while
 * CrossFade is a plain eased clock. ReplaceTransition pairs two symbol names with one CrossFade
 * and leaves blending to paintReplacement.
 */
#include "platform/ui/Animation.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Symbols.h"

namespace platform::ui {

double springValue(const Spring& spring, double t) {
    if (t <= 0) return 0.0;
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-6);
    const double zeta = std::max(spring.dampingFraction, 0.0);
    if (zeta < 1.0) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        // The sine term cancels the decay's slope at t = 0, so the spring starts at rest; damped
        // is above zero here because zeta is below 1.
        return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    // Critically damped (and anything stiffer is treated the same way).
    return 1 - std::exp(-omega * t) * (1 + omega * t);
}

double springSettlingTime(const Spring& spring) {
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-6);
    // An undamped spring would never settle, so the floor bounds the time; damping above 1 counts
    // as critical, as in springValue.
    const double zeta = std::clamp(spring.dampingFraction, 0.05, 1.0);
    constexpr double tolerance = 1e-3;
    if (zeta < 1.0) {
        // The envelope of the deviation is at most this amplitude times the decay.
        const double amplitude = 1 / std::sqrt(1 - zeta * zeta);
        // For response 0.5 and damping 0.8, omega is 12.57 and the amplitude 1.67, so t = ln(1667)
        // / 10.05, about 0.738 s.
        return std::log(amplitude / tolerance) / (zeta * omega);
    }
    // Solve (1 + ωt)e^(-ωt) = tolerance by stepping; it converges in a few rounds.
    double t = std::log(1 / tolerance) / omega;
    // With x = ωt the rounds go 6.91, 8.98, 9.21, 9.23 and stay there.
    for (int i = 0; i < 8; ++i)
        t = std::log((1 + omega * t) / tolerance) / omega;
    return t;
}

SpringAnimation::SpringAnimation(Spring spring, QObject* parent)
    : QVariantAnimation(parent), spring_(spring) {
    setStartValue(0.0);
    setEndValue(1.0);
    // Linear, so that interpolated gets plain elapsed time; an easing curve would bend the
    // spring's own.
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

CrossFade::CrossFade(QObject* parent) : QObject(parent) {
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(durationMs);
    animation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this, &CrossFade::changed);
    // The last valueChanged comes while the clock still runs; finished follows once it has
    // stopped, so listeners then see isRunning() false.
    connect(&animation_, &QVariantAnimation::finished, this, &CrossFade::changed);
}

void CrossFade::start() {
    animation_.stop();
    animation_.start();
}

void CrossFade::stop() {
    if (!isRunning()) return;
    animation_.stop();
    Q_EMIT changed();
}

double CrossFade::progress() const {
    return isRunning() ? animation_.currentValue().toDouble() : 1.0;
}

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
    // Halfway, both looks are at 85% size and half the painter's own opacity.
    if (from && progress < 1.0) draw(from, 1 - progress, 1.0 - 0.3 * progress);
    draw(to, progress, 0.7 + 0.3 * progress);
}

ReplaceTransition::ReplaceTransition(QObject* parent) : QObject(parent) {
    connect(&fade_, &CrossFade::changed, this, &ReplaceTransition::changed);
}

void ReplaceTransition::setSymbol(const std::string& name, bool animated) {
    if (name == to_) return;
    // A change during a fade starts from the symbol coming in, and the one going out is dropped;
    // with no earlier symbol nothing fades.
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
    // from_ keeps its name after the fade, so the running clock decides whether it shows.
    const bool fading = fade_.isRunning() && !from_.empty();
    std::function<void(const QRectF&)> from;
    if (fading) from = [&](const QRectF& r) { paintSymbol(painter, r, from_, color, weight); };
    paintReplacement(painter, rect, fading ? fade_.progress() : 1.0, from,
                     [&](const QRectF& r) { paintSymbol(painter, r, to_, color, weight); });
}

}  // namespace platform::ui
