#include "platform/ui/Text.h"

#include <QEvent>
#include <QGuiApplication>

namespace platform::ui {

Text::Text(const QString& text, TextStyle style, ColorRole role, QWidget* parent)
    : QLabel(text, parent), role_(role) {
    setFont(textFont(style));
    setTextFormat(Qt::PlainText);
    restyle();
}

void Text::setStyle(TextStyle style, QFont::Weight weight) {
    setFont(textFont(style, weight));
}

void Text::setRole(ColorRole role) {
    role_ = role;
    restyle();
}

void Text::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) restyle();
}

void Text::restyle() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color(role_, QGuiApplication::palette()));
    setPalette(p);
}

}  // namespace platform::ui
