#pragma once

#include <QPushButton>

class QShortcut;

namespace platform::ui {

// A push button. The default one is drawn in the accent colour and Return (or Enter) in its
// window presses it; Escape is left alone.
class PushButton : public QPushButton {
  public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);
    void setDefaultAction(bool isDefault);
    bool isDefaultAction() const { return defaultAction_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    bool defaultAction_ = false;
    QShortcut* returnKey_ = nullptr;
    QShortcut* enterKey_ = nullptr;
};

}  // namespace platform::ui
