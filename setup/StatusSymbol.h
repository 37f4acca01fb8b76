#pragma once

#include <QWidget>
#include <string>

#include "platform/ui/CrossFade.h"
#include "platform/ui/Style.h"

// A checklist status symbol. A change of symbol cross-fades at the progress of `fade`, the old
// one in its old colour.
class StatusSymbol : public QWidget {
  public:
    static constexpr int symbolPoints = 16;

    StatusSymbol(const platform::ui::CrossFade& fade, QWidget* parent = nullptr);
    // With `animated` the current symbol stays to fade out while `fade` runs. Whether anything
    // changed.
    bool set(const std::string& name, platform::ui::ColorRole role, bool animated);
    const std::string& symbol() const { return to_.name; }
    platform::ui::ColorRole role() const { return to_.role; }
    bool isFading() const { return !from_.name.empty() && fade_.isRunning(); }
    // How far the new symbol has come in: 1 at rest.
    double progress() const { return isFading() ? fade_.progress() : 1.0; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    struct Look {
        std::string name;
        platform::ui::ColorRole role = platform::ui::ColorRole::secondary;
    };
    const platform::ui::CrossFade& fade_;
    Look from_, to_;
};
