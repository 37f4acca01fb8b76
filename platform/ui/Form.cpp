#include "platform/ui/Form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/SymbolView.h"
#include "platform/ui/Symbols.h"

namespace platform::ui {

// --- Box ---

Box::Box(QWidget* parent) : QWidget(parent) {
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(1);  // room for the hairline between rows
}

void Box::addRow(QWidget* row) {
    row->setContentsMargins(FormMetrics::rowPaddingH, FormMetrics::rowPaddingV,
                            FormMetrics::rowPaddingH, FormMetrics::rowPaddingV);
    row->setMinimumHeight(FormMetrics::rowMinHeight + 2 * FormMetrics::rowPaddingV);
    rows_->addWidget(row);
}

int Box::rowCount() const {
    return rows_->count();
}

void Box::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(separator(pal), 1));
    p.setBrush(boxBackground(pal));
    p.drawRoundedRect(r, FormMetrics::boxRadius, FormMetrics::boxRadius);
    // Hairlines between visible rows, inset from the leading edge as grouped lists draw them.
    p.setPen(QPen(separator(pal), 1));
    bool first = true;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        if (!row || row->isHidden()) continue;
        if (!first) {
            const double y = row->geometry().top() - 0.5;
            p.drawLine(QPointF(FormMetrics::rowPaddingH, y),
                       QPointF(width() - FormMetrics::rowPaddingH, y));
        }
        first = false;
    }
}

// --- Section ---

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

// --- Form ---

Form::Form(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's own scroller stays hidden but still takes the wheel; the overlay mirrors it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    overlay_ = new QScrollBar(Qt::Vertical, this);
    overlay_->setObjectName("overlayScroller");
    overlay_->hide();
    QScrollBar* inner = verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, overlay_, [this](int min, int max) {
        overlay_->setRange(min, max);
        overlay_->setPageStep(verticalScrollBar()->pageStep());
        overlay_->setSingleStep(verticalScrollBar()->singleStep());
        overlay_->setVisible(max > min);
        placeOverlay();
    });
    connect(inner, &QScrollBar::valueChanged, overlay_, &QScrollBar::setValue);
    connect(overlay_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    content_ = new QWidget;
    sections_ = new QVBoxLayout(content_);
    sections_->setContentsMargins(FormMetrics::margin, FormMetrics::marginV, FormMetrics::margin,
                                  FormMetrics::marginV);
    sections_->setSpacing(FormMetrics::sectionSpacing);
    sections_->addStretch(1);
    setWidget(content_);
    restyle();
}

Section* Form::addSection(const QString& title, const QString& note, bool clear) {
    auto* section = new Section(title, note, clear, content_);
    sections_->insertWidget(sections_->count() - 1, section);
    return section;
}

void Form::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) restyle();
}

void Form::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeOverlay();
}

void Form::placeOverlay() {
    const QRect v = viewport()->geometry();
    const int width = 9;
    overlay_->setGeometry(v.right() + 1 - width, v.top(), width, v.height());
    overlay_->raise();
}

void Form::restyle() {
    QPalette p = palette();
    p.setColor(QPalette::Window, formBackground(QGuiApplication::palette()));
    setPalette(p);
    viewport()->setAutoFillBackground(true);
    content_->setAutoFillBackground(false);
    // A slim scroller on the window background, as grouped forms have, not a full trough.
    const QColor handle = color(ColorRole::tertiary, QGuiApplication::palette());
    overlay_->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 9px; margin: 2px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 2px;"
                       " min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(handle.name(QColor::HexArgb)));
}

// --- Rows ---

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
