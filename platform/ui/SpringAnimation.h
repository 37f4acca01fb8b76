#pragma once

#include <QVariantAnimation>

#include "platform/Transaction.h"

// The damped spring that the interface moves with.
namespace platform::ui {

using platform::Spring;

// A spring's curve from 0 to 1, starting at rest: `response` is the period of the undamped
// oscillation in seconds, `dampingFraction` 1 for critical damping and less for a little
// overshoot. Its position `t` seconds after the start:
double springValue(const Spring& spring, double t);
// When the spring has come to rest within a thousandth of its travel.
double springSettlingTime(const Spring& spring);

// Runs a spring from 0 to 1 on Qt's animation clock; `currentValue()` (and `valueChanged`) give
// the spring's position. Tests may drive it with `setCurrentTime`.
class SpringAnimation final : public QVariantAnimation {
  public:
    explicit SpringAnimation(Spring spring, QObject* parent = nullptr);
    const Spring& spring() const { return spring_; }
    bool isRunning() const { return state() == QAbstractAnimation::Running; }
    // Starts again from 0, also when running.
    void restart();
    // Number of times the spring was started: a test's view of "it played".
    int starts() const { return starts_; }

  protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;

  private:
    Spring spring_;
    int starts_ = 0;
};

}  // namespace platform::ui
