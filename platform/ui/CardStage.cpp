#include "platform/ui/CardStage.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/PushButton.h"

namespace platform::ui {

namespace {

double clamped(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

Card::Card(const QString& title, QWidget* parent) : QWidget(parent) {
    setAccessibleName(title);
}

QWidget* Card::firstControl() const {
    QWidget* first = nullptr;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (auto* button = dynamic_cast<PushButton*>(w); button && button->isDefaultAction())
            return button;
        if (!first) first = w;
    }
    return first;
}

CardStage::CardStage(int width, int bleed, QWidget* parent)
    : QWidget(parent), width_(width), travel_(width + bleed) {
    setFixedWidth(width + bleed);
    setFixedHeight(0);
}

int CardStage::cardHeight(QWidget* card) const {
    const int height = card->heightForWidth(width_);
    return height >= 0 ? height : card->sizeHint().height();
}

void CardStage::replace(Card* card, const std::optional<Spring>& spring) {
    card->setParent(this);
    card->setFixedWidth(width_);
    const int height = cardHeight(card);
    card->setFixedHeight(height);

    Card* old = std::exchange(card_, card);
    if (animation_) {
        animation_->stop();
        animation_.reset();
    }
    leaving_ = {};
    if (old) {
        // A picture of the old card leaves; the card itself, with its buttons and their keys,
        // goes now.
        old->setGraphicsEffect(nullptr);
        if (spring && isVisible()) leaving_ = old->grab();
        old->hide();
        old->deleteLater();
    }

    fromHeight_ = this->height();
    toHeight_ = height;
    card->move(0, 0);
    card->show();
    // In a window that is not active this only marks where focus goes when it is.
    if (QWidget* first = card->firstControl()) first->setFocus(Qt::OtherFocusReason);
    if (leaving_.isNull()) {
        finish();
        return;
    }
    card->setGraphicsEffect(new QGraphicsOpacityEffect(card));
    animation_ = std::make_unique<SpringAnimation>(*spring);
    connect(animation_.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { step(v.toDouble()); });
    connect(animation_.get(), &QAbstractAnimation::finished, this, [this] { finish(); });
    step(0.0);
    animation_->restart();
}

void CardStage::step(double value) {
    value_ = value;
    card_->move(static_cast<int>(std::lround((1.0 - value) * travel_)), 0);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect())) {
        effect->setOpacity(clamped(value));
    }
    // Never shorter than the card coming in, which is shown whole from the start; a taller old
    // card's picture is what gets cut as the stage shrinks, while it fades.
    const int between =
        static_cast<int>(std::lround(fromHeight_ + (toHeight_ - fromHeight_) * clamped(value)));
    setFixedHeight(std::max(between, toHeight_));
    update();
}

void CardStage::finish() {
    value_ = 1.0;
    leaving_ = {};
    if (card_) {
        card_->setGraphicsEffect(nullptr);
        card_->move(0, 0);
    }
    setFixedHeight(toHeight_);
    update();
}

void CardStage::paintEvent(QPaintEvent*) {
    if (leaving_.isNull() || value_ >= 1.0) return;
    QPainter p(this);
    p.setOpacity(1.0 - clamped(value_));
    p.drawPixmap(QPointF(value_ * travel_, 0), leaving_);
}

}  // namespace platform::ui
