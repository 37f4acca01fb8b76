#pragma once

#include <QWidget>
#include <string>

#include "platform/ui/ReplaceTransition.h"
#include "platform/ui/Style.h"

namespace platform::ui {

// A symbol sized to a text style, in a colour role; symbol changes cross-fade.
class SymbolView : public QWidget {
  public:
    SymbolView(const std::string& name, const QFont& font, ColorRole role,
               QWidget* parent = nullptr);
    void setSymbol(const std::string& name, bool animated = true);
    const std::string& symbol() const { return transition_.symbol(); }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QFont font_;
    ColorRole role_;
    ReplaceTransition transition_;
};

}  // namespace platform::ui
