#include "platform/ui/FormRows.h"

#include <QHBoxLayout>

#include "platform/ui/Style.h"
#include "platform/ui/SymbolView.h"
#include "platform/ui/Symbols.h"

namespace platform::ui {

QHBoxLayout* hstack(QWidget* row, int spacing) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

LabeledRow::LabeledRow(const QString& label, QWidget* trailing, QWidget* parent)
    : LabeledRow(std::string(), label, trailing, parent) {}

LabeledRow::LabeledRow(const std::string& symbol, const QString& label, QWidget* trailing,
                       QWidget* parent)
    : QWidget(parent) {
    QHBoxLayout* row = hstack(this, 6);
    if (!symbol.empty()) {
        row->addWidget(new SymbolView(symbol, textFont(TextStyle::body), ColorRole::primary, this),
                       0, Qt::AlignVCenter);
    }
    label_ = new Text(label, TextStyle::body, ColorRole::primary, this);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

ToggleRow::ToggleRow(const QString& label, QWidget* parent)
    : LabeledRow(label, new Toggle, parent) {
    toggle_ = findChild<Toggle*>();
    toggle_->setAccessibleName(label);
}

ValueRow::ValueRow(const QString& label, const QString& value, QWidget* parent)
    : LabeledRow(label, new Text(value, TextStyle::body, ColorRole::secondary), parent) {
    value_ = static_cast<Text*>(layout()->itemAt(layout()->count() - 1)->widget());
}

SegmentedRow::SegmentedRow(const std::string& symbol, const QString& label,
                           const QStringList& segments, QWidget* parent)
    : LabeledRow(symbol, label, new SegmentedControl(segments), parent) {
    control_ = findChild<SegmentedControl*>();
    control_->setAccessibleName(label);
}

NoteRow::NoteRow(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new Text(text, TextStyle::caption, ColorRole::secondary, this);
    text_->setWordWrap(true);
    layout->addWidget(text_);
}

}  // namespace platform::ui
