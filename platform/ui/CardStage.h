#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/SpringAnimation.h"

namespace platform::ui {

// One card: a pane named by its title, so that an assistive tool says where focus has gone
// when the card comes in.
class Card : public QWidget {
    Q_OBJECT
  public:
    explicit Card(const QString& title, QWidget* parent = nullptr);
    // Where focus goes when the card comes in: its default button, else its first control.
    QWidget* firstControl() const;
};

// Holds one card at a time (the setup window's current step). A new card either replaces the old
// one at once or, inside an animated change, fades in while sliding in from the trailing edge as
// the old one (now a picture of itself, so its buttons are gone) fades out towards that edge. The
// stage's height follows the cards, so the window does too. Cards are `width` wide; the stage is
// `bleed` wider at the trailing side, out to the window's edge, where a sliding card disappears.
class CardStage : public QWidget {
  public:
    CardStage(int width, int bleed, QWidget* parent = nullptr);
    // Takes `card`, built for the stage's width, and gives focus to its first control, for
    // focus on the card that leaves goes with it.
    void replace(Card* card, const std::optional<Spring>& spring);
    Card* card() const { return card_; }
    bool isTransitioning() const { return animation_ && animation_->isRunning(); }
    SpringAnimation* animation() const { return animation_.get(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int cardHeight(QWidget* card) const;
    void step(double value);
    void finish();

    int width_;
    int travel_;
    Card* card_ = nullptr;
    QPixmap leaving_;
    int fromHeight_ = 0;
    int toHeight_ = 0;
    double value_ = 1.0;
    std::unique_ptr<SpringAnimation> animation_;
};

}  // namespace platform::ui
