#pragma once

#include <optional>

#include "platform/ui/CrossFade.h"
#include "platform/ui/Text.h"

namespace platform::ui {

// A one-line Text whose changes of wording, weight or colour can cross-fade: the old rendering
// fades out while the new one fades in, at the progress of `fade`, which the owner starts and
// may share with whatever changes beside it. Assistive tools read the new text at once.
class FadingText : public Text {
  public:
    FadingText(TextStyle style, const CrossFade& fade, QWidget* parent = nullptr);
    // Shows the new look; with `animated` the current one stays to fade out while `fade` runs.
    // Whether anything changed.
    bool setLook(const QString& text, QFont::Weight weight, ColorRole role, bool animated);
    bool isFading() const { return old_.has_value() && fade_.isRunning(); }
    // How far the new look has come in: 1 at rest.
    double progress() const { return isFading() ? fade_.progress() : 1.0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Look {
        QString text;
        QFont font;
        ColorRole role;
    };
    void faded();
    TextStyle style_;
    const CrossFade& fade_;
    std::optional<Look> old_;
};

}  // namespace platform::ui
