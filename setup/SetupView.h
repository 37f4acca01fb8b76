#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/NextTurn.h"
#include "platform/Observable.h"
#include "platform/Transaction.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Style.h"
#include "setup/SetupDescription.h"

class QBoxLayout;
class SetupModel;

namespace platform::ui {
class FadingText;
class PushButton;
class Text;
}  // namespace platform::ui

namespace setupview {

// A checklist status symbol. A change of symbol cross-fades at the progress of `fade`, the old
// one in its old colour.
class StatusSymbol : public QWidget {
  public:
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

// Holds the card of the current step. A new card either replaces the old one at once or, inside
// an animated change, fades in while sliding in from the trailing edge as the old one (now a
// picture of itself, so its buttons are gone) fades out towards that edge. The stage's height
// follows the cards, so the window does too. Cards are `width` wide; the stage is `bleed` wider
// at the trailing side, out to the window's edge, where a sliding card disappears.
class CardStage : public QWidget {
  public:
    CardStage(int width, int bleed, QWidget* parent = nullptr);
    // Takes `card`, built for the stage's width.
    void replace(QWidget* card, const std::optional<platform::ui::Spring>& spring);
    QWidget* card() const { return card_; }
    bool isTransitioning() const { return animation_ && animation_->isRunning(); }
    platform::ui::SpringAnimation* animation() const { return animation_.get(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int cardHeight(QWidget* card) const;
    void step(double value);
    void finish();

    int width_;
    int travel_;
    QWidget* card_ = nullptr;
    QPixmap leaving_;
    int fromHeight_ = 0;
    int toHeight_ = 0;
    double value_ = 1.0;
    std::unique_ptr<platform::ui::SpringAnimation> animation_;
};

}  // namespace setupview

// The content of the setup window: header, checklist and the card of the current step, evaluated
// again from the model after each burst of change announcements.
class SetupView : public QWidget {
  public:
    static constexpr int columnWidth = 460;
    static constexpr int margin = 24;
    static constexpr int spacing = 22;
    static constexpr int contentWidth = columnWidth - 2 * margin;
    static constexpr int iconSide = 56;
    static constexpr int symbolPoints = 16;

    SetupView(std::shared_ptr<SetupModel> model, std::function<void()> close,
              std::function<void()> showSettings, QWidget* parent = nullptr);
    ~SetupView() override;

    const SetupDescription& description() const { return shown_; }
    setupview::CardStage& stage() const { return *stage_; }
    // The buttons of the card on screen, in order.
    std::vector<platform::ui::PushButton*> buttons() const;
    setupview::ChecklistRow& row(int row) const { return *rows_[row]; }
    setupview::StatusSymbol& rowSymbol(int row) const { return rows_[row]->symbol(); }
    int evaluations() const { return evaluations_; }

  private:
    void willChange();
    void evaluate();
    void apply(const SetupDescription& d, const std::optional<platform::ui::Spring>& spring);
    QWidget* buildCard(const SetupDescription::Card& card);

    std::shared_ptr<SetupModel> model_;
    std::function<void()> close_;
    std::function<void()> showSettings_;
    // Declared before the subscription that requests it, so it outlives it; a pending evaluation
    // is cancelled with the view.
    platform::NextTurn evaluation_{[this] { evaluate(); }};
    platform::Subscription subscription_;
    std::optional<platform::ui::Spring> pendingSpring_;

    platform::ui::Text* headerTitle_ = nullptr;
    platform::ui::Text* headerSubtitle_ = nullptr;
    std::array<setupview::ChecklistRow*, 3> rows_{};
    setupview::CardStage* stage_ = nullptr;
    SetupDescription shown_;
    bool built_ = false;
    int evaluations_ = 0;
};
