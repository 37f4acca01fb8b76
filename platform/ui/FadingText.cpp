/*
 * Keeps the previous text, font and colour role beside the current ones and paints both while a
 * clock owned elsewhere runs. setLook records the old look, the clock's signal repaints, and faded
 * drops the old look once the clock has stopped.
 */
#include "platform/ui/FadingText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

namespace platform::ui {

// The clock is held by reference, so it must outlive this widget.
FadingText::FadingText(TextStyle style, const CrossFade& fade, QWidget* parent)
    : Text({}, style, ColorRole::primary, parent), style_(style), fade_(fade) {
    connect(&fade_, &CrossFade::changed, this, &FadingText::faded);
}

bool FadingText::setLook(const QString& text, QFont::Weight weight, ColorRole role, bool animated) {
    const QFont font = textFont(style_, weight);
    if (text == this->text() && font == this->font() && role == this->role()) return false;
    if (animated)
        old_ = Look{this->text(), this->font(), this->role()};
    else
        old_.reset();
    setText(text);
    setFont(font);
    setRole(role);
    updateGeometry();
    update();
    return true;
}

void FadingText::faded() {
    if (old_ && !fade_.isRunning()) {
        old_.reset();
        updateGeometry();
    }
    update();
}

QSize FadingText::sizeHint() const {
    QSize size = Text::sizeHint();
    // Room for the old rendering too while it fades out, so neither is cut.
    if (isFading()) {
        // What the hint adds around the text, given to the old look too: with 4 extra, a new text
        // 80 wide and an old one 100 wide ask for 104.
        const QSize margins = size - fontMetrics().size(0, text());
        size = size.expandedTo(QFontMetrics(old_->font).size(0, old_->text) + margins);
    }
    return size;
}

void FadingText::paintEvent(QPaintEvent* event) {
    if (!isFading()) {
        Text::paintEvent(event);
        return;
    }
    QPainter p(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment());
    const QPalette& palette = QGuiApplication::palette();
    const auto draw = [&](const QString& text, const QFont& font, ColorRole role, double opacity) {
        p.setOpacity(opacity);
        p.setFont(font);
        p.setPen(color(role, palette));
        p.drawText(contentsRect(), flags, text);
    };
    const double t = fade_.progress();
    draw(old_->text, old_->font, old_->role, 1 - t);
    draw(text(), font(), role(), t);
}

}  // namespace platform::ui
