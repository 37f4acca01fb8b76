#pragma once

#include <QWidget>

#include "platform/ui/CrossFade.h"
#include "setup/SetupDescription.h"
#include "setup/StatusSymbol.h"

namespace platform::ui {
class FadingText;
}  // namespace platform::ui

// One checklist row: the status symbol and the title, which change together on one cross-fade
// inside an animated change, and at once otherwise.
class ChecklistRow : public QWidget {
  public:
    explicit ChecklistRow(QWidget* parent = nullptr);
    // The symbol and the title follow the fade, so they go first.
    ~ChecklistRow() override;
    void set(const SetupDescription::Row& row, bool animated);
    StatusSymbol& symbol() const { return *symbol_; }
    platform::ui::FadingText& title() const { return *title_; }
    platform::ui::CrossFade& fade() { return fade_; }

  private:
    platform::ui::CrossFade fade_;
    StatusSymbol* symbol_;
    platform::ui::FadingText* title_;
};
