#pragma once

#include <QLabel>

#include "platform/ui/Style.h"

namespace platform::ui {

// A label in one text style and colour role.
class Text : public QLabel {
  public:
    Text(const QString& text, TextStyle style, ColorRole role = ColorRole::primary,
         QWidget* parent = nullptr);
    void setStyle(TextStyle style, QFont::Weight weight);
    void setRole(ColorRole role);
    ColorRole role() const { return role_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void restyle();
    ColorRole role_;
};

}  // namespace platform::ui
