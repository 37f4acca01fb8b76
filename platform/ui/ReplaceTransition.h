#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <functional>
#include <string>

#include "platform/ui/CrossFade.h"

class QPainter;

namespace platform::ui {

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
