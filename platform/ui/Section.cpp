#include "platform/ui/Section.h"

#include <QVBoxLayout>

#include "platform/ui/Style.h"

namespace platform::ui {

Section::Section(const QString& title, const QString& note, bool clear, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FormMetrics::titleGap);
    if (!title.isEmpty()) {
        title_ = new Text(title, TextStyle::headline, ColorRole::primary, this);
        title_->setContentsMargins(FormMetrics::rowPaddingH / 2, 0, 0, 0);
        layout->addWidget(title_);
    }
    if (clear) {
        clearRows_ = new QVBoxLayout;
        clearRows_->setSpacing(0);
        layout->addLayout(clearRows_);
    } else {
        box_ = new Box(this);
        layout->addWidget(box_);
    }
    if (!note.isEmpty()) {
        note_ = new Text(note, TextStyle::callout, ColorRole::secondary, this);
        note_->setWordWrap(true);
        note_->setContentsMargins(FormMetrics::rowPaddingH / 2, 0, FormMetrics::rowPaddingH / 2, 0);
        layout->addWidget(note_);
    }
}

void Section::addRow(QWidget* row) {
    if (box_)
        box_->addRow(row);
    else
        clearRows_->addWidget(row);
}

}  // namespace platform::ui
