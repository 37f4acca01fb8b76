#pragma once

#include <QObject>
#include <QVariantAnimation>

namespace platform::ui {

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

}  // namespace platform::ui
