#pragma once

#include <QWidget>
#include <string>

#include "platform/ui/ReplaceTransition.h"

namespace platform::ui {

// The tinted 52 by 52 square with a 26-point medium symbol in the accent colour.
class SymbolTile : public QWidget {
  public:
    static constexpr int side = 52;
    static constexpr int radius = 12;
    static constexpr int symbolPoints = 26;

    explicit SymbolTile(const std::string& name, QWidget* parent = nullptr);
    void setSymbol(const std::string& name, bool animated = true);
    const std::string& symbol() const { return transition_.symbol(); }
    ReplaceTransition& transition() { return transition_; }
    // A scale for the tile's content, driven by a spring when the row changes.
    void setContentScale(double scale);
    QSize sizeHint() const override { return {side, side}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    ReplaceTransition transition_;
    double scale_ = 1.0;
};

}  // namespace platform::ui
