#include "setup/SetupView.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Platform.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/Widgets.h"
#include "setup/SetupModel.h"

namespace setupview {

namespace {

platform::ui::ColorRole roleOf(SetupColor c) {
    switch (c) {
        case SetupColor::primary:
            return platform::ui::ColorRole::primary;
        case SetupColor::secondary:
            return platform::ui::ColorRole::secondary;
        case SetupColor::accent:
            return platform::ui::ColorRole::accent;
        case SetupColor::green:
            return platform::ui::ColorRole::green;
    }
    return platform::ui::ColorRole::primary;
}

QFont symbolFont() {
    QFont f = QGuiApplication::font();
    f.setPixelSize(SetupView::symbolPoints);
    return f;
}

double clamped(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The rounded box behind the checklist, in the quaternary fill at half strength.
class ChecklistBox : public QWidget {
  public:
    static constexpr int radius = 12;
    static constexpr int inset = 14;
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill =
            platform::ui::color(platform::ui::ColorRole::quaternary, QGuiApplication::palette());
        fill.setAlphaF(fill.alphaF() * 0.5);
        p.fillPath(platform::ui::continuousRoundedRect(QRectF(rect()), radius), fill);
    }
};

// What the symbol, colour and weight of a checklist row show, for assistive tools.
QString stateWords(RowState state) {
    switch (state) {
        case RowState::done:
            return QStringLiteral("done");
        case RowState::current:
            return QStringLiteral("current step");
        case RowState::pending:
            return QStringLiteral("not yet");
    }
    return {};
}

// Wraps inside long words too (a bundle path has no spaces), so no text widens the card.
platform::ui::Paragraph* wrapped(const std::string& text, platform::ui::TextStyle style,
                                 platform::ui::ColorRole role) {
    return new platform::ui::Paragraph(QString::fromStdString(text), style, role);
}

}  // namespace

// --- StatusSymbol ---

StatusSymbol::StatusSymbol(const platform::ui::CrossFade& fade, QWidget* parent)
    : QWidget(parent), fade_(fade) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&fade_, &platform::ui::CrossFade::changed, this, qOverload<>(&QWidget::update));
}

bool StatusSymbol::set(const std::string& name, platform::ui::ColorRole role, bool animated) {
    if (name == to_.name && role == to_.role) return false;
    from_ = animated && !to_.name.empty() ? to_ : Look{};
    to_ = {name, role};
    update();
    return true;
}

QSize StatusSymbol::sizeHint() const {
    const int side = static_cast<int>(std::ceil(platform::ui::symbolSide(symbolFont())));
    return {side, side};
}

void StatusSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    const auto draw = [&](const Look& look) {
        return [&p, &pal, look](const QRectF& r) {
            platform::ui::paintSymbol(p, r, look.name, platform::ui::color(look.role, pal));
        };
    };
    platform::ui::paintReplacement(p, QRectF(rect()), progress(),
                                   isFading() ? draw(from_) : std::function<void(const QRectF&)>(),
                                   draw(to_));
}

// --- ChecklistRow ---

ChecklistRow::ChecklistRow(QWidget* parent)
    : QWidget(parent),
      symbol_(new StatusSymbol(fade_)),
      title_(new platform::ui::FadingText(platform::ui::TextStyle::body, fade_)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(symbol_, 0, Qt::AlignVCenter);
    line->addWidget(title_, 0, Qt::AlignVCenter);
    line->addStretch(1);
}

ChecklistRow::~ChecklistRow() {
    delete symbol_;
    delete title_;
}

void ChecklistRow::set(const SetupDescription::Row& row, bool animated) {
    const QFont::Weight weight =
        row.titleWeight == SetupWeight::semibold ? QFont::DemiBold : QFont::Normal;
    // Both follow the row's state, so they change together: on one fade, or at once.
    const bool symbolChanged = symbol_->set(row.symbol, roleOf(row.symbolColor), animated);
    const bool titleChanged = title_->setLook(QString::fromStdString(row.title), weight,
                                              roleOf(row.titleColor), animated);
    title_->setAccessibleDescription(stateWords(row.state));
    if (!symbolChanged && !titleChanged) return;  // a fade under way goes on
    if (animated)
        fade_.start();
    else
        fade_.stop();
}

// --- CardStage ---

CardStage::CardStage(int width, int bleed, QWidget* parent)
    : QWidget(parent), width_(width), travel_(width + bleed) {
    setFixedWidth(width + bleed);
    setFixedHeight(0);
}

int CardStage::cardHeight(QWidget* card) const {
    const int height = card->heightForWidth(width_);
    return height >= 0 ? height : card->sizeHint().height();
}

void CardStage::replace(QWidget* card, const std::optional<platform::ui::Spring>& spring) {
    card->setParent(this);
    card->setFixedWidth(width_);
    const int height = cardHeight(card);
    card->setFixedHeight(height);

    QWidget* old = std::exchange(card_, card);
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
    if (leaving_.isNull()) {
        finish();
        return;
    }
    card->setGraphicsEffect(new QGraphicsOpacityEffect(card));
    animation_ = std::make_unique<platform::ui::SpringAnimation>(*spring);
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

}  // namespace setupview

// --- SetupView ---

SetupView::SetupView(std::shared_ptr<SetupModel> model, std::function<void()> close,
                     std::function<void()> showSettings, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      close_(std::move(close)),
      showSettings_(std::move(showSettings)) {
    auto* column = new QVBoxLayout(this);
    // No right margin in the layout: the card stage reaches the window's edge so that a card
    // slides out of sight there; the box and the cards keep to the content width.
    column->setContentsMargins(margin, margin, 0, margin);
    column->setSpacing(spacing);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Header: icon, then title over subtitle.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new platform::ui::ApplicationIconView(iconSide), 0, Qt::AlignVCenter);
    // Title and subtitle stay together, centred as one block beside the icon.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addStretch(1);
    headerTitle_ = new platform::ui::Text({}, platform::ui::TextStyle::title2);
    headerTitle_->setStyle(platform::ui::TextStyle::title2, QFont::Bold);
    headerSubtitle_ = new platform::ui::Text({}, platform::ui::TextStyle::body,
                                             platform::ui::ColorRole::secondary);
    lines->addWidget(headerTitle_);
    lines->addWidget(headerSubtitle_);
    lines->addStretch(1);
    header->addLayout(lines);
    column->addLayout(header);
    column->setAlignment(header, Qt::AlignLeft);

    // Checklist.
    auto* box = new setupview::ChecklistBox;
    auto* list = new QVBoxLayout(box);
    const int inset = setupview::ChecklistBox::inset;
    list->setContentsMargins(inset, inset, inset, inset);
    list->setSpacing(10);
    for (setupview::ChecklistRow*& row : rows_) {
        row = new setupview::ChecklistRow;
        list->addWidget(row);
    }
    box->setFixedWidth(contentWidth);
    column->addWidget(box);

    stage_ = new setupview::CardStage(contentWidth, margin);
    column->addWidget(stage_);

    subscription_ = model_->subscribe([this] { willChange(); });
    apply(describeSetup(currentSetupInputs(*model_)), std::nullopt);
}

SetupView::~SetupView() = default;

std::vector<platform::ui::PushButton*> SetupView::buttons() const {
    if (!stage_->card()) return {};
    // The kit's button declares no meta-object of its own, so it is told apart by its C++ type.
    std::vector<platform::ui::PushButton*> found;
    for (QPushButton* b : stage_->card()->findChildren<QPushButton*>()) {
        if (auto* button = dynamic_cast<platform::ui::PushButton*>(b)) found.push_back(button);
    }
    return found;
}

void SetupView::willChange() {
    // Announcements come before the value changes: read the model on the next turn, once for
    // the whole burst, animated if any change in it was.
    if (const std::optional<platform::Spring>& spring = platform::Transaction::current()) {
        pendingSpring_ = *spring;
    }
    evaluation_.request();
}

void SetupView::evaluate() {
    const std::optional<platform::ui::Spring> spring = std::exchange(pendingSpring_, std::nullopt);
    apply(describeSetup(currentSetupInputs(*model_)), spring);
}

void SetupView::apply(const SetupDescription& d,
                      const std::optional<platform::ui::Spring>& spring) {
    ++evaluations_;
    headerTitle_->setText(QString::fromStdString(d.header.title));
    headerSubtitle_->setText(QString::fromStdString(d.header.subtitle));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->set(d.rows[i], built_ && spring.has_value());
    if (!built_ || d.card.step != shown_.card.step) {
        // A new step is a new card.
        stage_->replace(buildCard(d.card), built_ ? spring : std::nullopt);
    } else if (d.card != shown_.card) {
        // The same card with new content (the request was made, an error came): in place.
        stage_->replace(buildCard(d.card), std::nullopt);
    }
    shown_ = d;
    built_ = true;
}

QWidget* SetupView::buildCard(const SetupDescription::Card& card) {
    auto* widget = new QWidget;
    auto* v = new QVBoxLayout(widget);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);

    v->addWidget(setupview::wrapped(card.title, platform::ui::TextStyle::headline,
                                    platform::ui::ColorRole::primary));
    v->addWidget(setupview::wrapped(card.body, platform::ui::TextStyle::body,
                                    platform::ui::ColorRole::secondary));
    if (card.error) {
        auto* error = setupview::wrapped(*card.error, platform::ui::TextStyle::callout,
                                         platform::ui::ColorRole::red);
        error->setObjectName("error");
        v->addWidget(error);
    }

    v->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (card.waiting) {
        auto* waiting = new QHBoxLayout;
        waiting->setSpacing(8);
        auto* spinner = new platform::ui::Spinner;
        spinner->setObjectName("spinner");
        waiting->addWidget(spinner, 0, Qt::AlignVCenter);
        auto* text = setupview::wrapped(*card.waiting, platform::ui::TextStyle::callout,
                                        platform::ui::ColorRole::secondary);
        text->setObjectName("waiting");
        spinner->setAccessibleName(text->text());
        waiting->addWidget(text, 0, Qt::AlignVCenter);
        row->addLayout(waiting);
        row->addStretch(1);
    }
    for (const SetupDescription::Button& b : card.buttons) {
        auto* button = new platform::ui::PushButton(QString::fromStdString(b.title));
        button->setDefaultAction(b.isDefault);
        const SetupAction action = b.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { runSetupAction(action, *model_, close_, showSettings_); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    if (!card.waiting) row->addStretch(1);
    v->addLayout(row);

    if (card.footer) {
        auto* footer = setupview::wrapped(*card.footer, platform::ui::TextStyle::caption,
                                          platform::ui::ColorRole::secondary);
        footer->setObjectName("footer");
        v->addWidget(footer);
    }
    return widget;
}
