#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QVariantAnimation>
#include <functional>
#include <string>

#include "platform/Transaction.h"

class QPainter;

// Motion of the interface: a damped spring and the short cross-fade that replaces one symbol
// with another.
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

// The short cross-fade of the replace transition as a clock of its own. What changes together
// (a symbol and the title beside it) shares one, so that both are always at the same point.
class CrossFade final : public QObject {
    Q_OBJECT
  public:
    static constexpr int durationMs = 220;
    explicit CrossFade(QObject* parent = nullptr);

    // From the beginning, also when running.
    void start();
    // Ends the fade at once: only the new look shows.
    void stop();
    // Also while paused, which is how tests and screenshots hold a moment of it.
    bool isRunning() const { return animation_.state() != QAbstractAnimation::Stopped; }
    // How far the new look has come in, eased: 0 at the start, 1 at rest.
    double progress() const;
    QVariantAnimation& animation() { return animation_; }

  Q_SIGNALS:
    // The progress moved, or the fade ended.
    void changed();

  private:
    QVariantAnimation animation_;
};

// Swaps one symbol for another with a short cross-fade: the old one fades out and shrinks a
// little while the new one fades in and grows to its size.
class ReplaceTransition final : public QObject {
    Q_OBJECT
  public:
    static constexpr int durationMs = CrossFade::durationMs;
    explicit ReplaceTransition(QObject* parent = nullptr);

    const std::string& symbol() const { return to_; }
    // Shows `name`; with `animated` the change cross-fades (a repeat of the current name does
    // nothing).
    void setSymbol(const std::string& name, bool animated);
    bool isRunning() const { return fade_.isRunning(); }
    QVariantAnimation& animation() { return fade_.animation(); }

    void paint(QPainter& painter, const QRectF& rect, const QColor& color,
               QFont::Weight weight) const;

  Q_SIGNALS:
    void changed();

  private:
    std::string from_;
    std::string to_;
    CrossFade fade_;
};

// Draws the replace transition's motion at `progress`: `from` (if any) fading out and shrinking,
// `to` fading in and growing, each given the rectangle to fill.
void paintReplacement(QPainter& painter, const QRectF& rect, double progress,
                      const std::function<void(const QRectF&)>& from,
                      const std::function<void(const QRectF&)>& to);

}  // namespace platform::ui
