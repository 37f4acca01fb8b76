#include "platform/ui/Widgets.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

#include "platform/Platform.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Symbols.h"

namespace platform::ui {

namespace {

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The resting fill of a control, a touch apart from the box it sits on; its edge is what sets
// it off clearly.
QColor controlFill(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 18);
}

void strokeEdge(QPainter& p, const QRectF& r, double radius, const QPalette& palette) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(controlEdge(palette), 1));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

}  // namespace

// --- Text ---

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

// --- FadingText ---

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

// --- Paragraph ---

Paragraph::Paragraph(const QString& text, TextStyle style, ColorRole role, int maxLines,
                     QWidget* parent)
    : Text(text, style, role, parent), maxLines_(maxLines) {
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Paragraph::setBalanced(bool balanced) {
    balanced_ = balanced;
    updateGeometry();
    update();
}

Paragraph::Layout Paragraph::layoutLines(int width) const {
    Layout out;
    const QString all = text();
    if (all.isEmpty()) return out;
    width = std::max(width, 1);
    QTextLayout layout(all, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The application's direction, not the text's: a right-to-left name opening an English
    // sentence is ordered inside it by the bidi rules and does not turn the whole sentence.
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (maxLines_ > 0 && out.lines.size() == maxLines_ - 1) {
            // The last line left: all the rest, cut to fit.
            const QString rest = all.mid(line.textStart());
            const QString cut = fontMetrics().elidedText(rest, Qt::ElideRight, width);
            out.elided = cut != rest;
            out.lines << cut;
            break;
        }
        out.lines << all.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

Paragraph::Layout Paragraph::layoutAt(int width) const {
    // Painting, the tooltip and the layout's height queries ask again and again for one width.
    CacheKey key{width, text(), font(), layoutDirection(), balanced_};
    if (cache_ && cache_->first == key) return cache_->second;
    Layout layout = balancedAt(width);
    cache_.emplace(std::move(key), layout);
    return layout;
}

Paragraph::Layout Paragraph::balancedAt(int width) const {
    Layout widest = layoutLines(width);
    if (!balanced_ || widest.lines.size() < 2 || widest.elided) return widest;
    // The narrowest width that needs no more lines gives lines of about equal length.
    int low = 1, high = width;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (layoutLines(mid).lines.size() <= widest.lines.size())
            high = mid;
        else
            low = mid + 1;
    }
    return layoutLines(high);
}

QStringList Paragraph::lines(int width) const {
    return layoutAt(width).lines;
}

bool Paragraph::isElided() const {
    return layoutAt(contentsRect().width()).elided;
}

int Paragraph::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const qsizetype n = std::max<qsizetype>(1, layoutAt(width - m.left() - m.right()).lines.size());
    const QFontMetrics fm = fontMetrics();
    return static_cast<int>(fm.height() + (n - 1) * fm.lineSpacing()) + m.top() + m.bottom();
}

QSize Paragraph::sizeHint() const {
    // As wide as the text on one line, but never asking for more than a column's width.
    const QMargins m = contentsMargins();
    const int natural = fontMetrics().horizontalAdvance(text()) + 1;
    const int width =
        std::min(natural, fontMetrics().averageCharWidth() * 60) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize Paragraph::minimumSizeHint() const {
    // Nothing the text holds may widen the row: an ellipsis and a few letters are enough.
    const QMargins m = contentsMargins();
    // The height follows the width through heightForWidth; at this width it would be absurd.
    const int width =
        fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")) + m.left() + m.right();
    return {width, fontMetrics().height() + m.top() + m.bottom()};
}

void Paragraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setLayoutDirection(layoutDirection());
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QRect r = contentsRect();
    const QFontMetrics fm = fontMetrics();
    const Layout layout = layoutAt(r.width());
    // The text may have changed since the last resize.
    refreshToolTip();
    int y = r.top();
    for (const QString& line : layout.lines) {
        p.drawText(QRect(r.left(), y, r.width(), fm.height()),
                   Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += fm.lineSpacing();
    }
}

void Paragraph::resizeEvent(QResizeEvent* event) {
    Text::resizeEvent(event);
    refreshToolTip();
}

void Paragraph::refreshToolTip() {
    const QString tip = isElided() ? text() : QString();
    if (toolTip() != tip) setToolTip(tip);
}

// --- SymbolView ---

SymbolView::SymbolView(const std::string& name, const QFont& font, ColorRole role, QWidget* parent)
    : QWidget(parent), font_(font), role_(role) {
    transition_.setSymbol(name, false);
    connect(&transition_, &ReplaceTransition::changed, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const std::string& name, bool animated) {
    transition_.setSymbol(name, animated && isVisible());
}

QSize SymbolView::sizeHint() const {
    const int side = static_cast<int>(symbolSide(font_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    transition_.paint(p, rect(), color(role_, QGuiApplication::palette()),
                      static_cast<QFont::Weight>(font_.weight()));
}

// --- ApplicationIconView ---

ApplicationIconView::ApplicationIconView(int side, QWidget* parent)
    : QWidget(parent), icon_(applicationIcon()) {
    setFixedSize(side, side);
}

void ApplicationIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    icon_.paint(&p, rect());
}

// --- SymbolTile ---

SymbolTile::SymbolTile(const std::string& name, QWidget* parent) : QWidget(parent) {
    transition_.setSymbol(name, false);
    connect(&transition_, &ReplaceTransition::changed, this, qOverload<>(&QWidget::update));
    setFixedSize(side, side);
}

QPainterPath continuousRoundedRect(const QRectF& r, double radius) {
    // A cubic reaching a little further along each side than a circular arc would.
    const double k = radius * 1.28;
    QPainterPath path;
    path.moveTo(r.left() + k, r.top());
    path.lineTo(r.right() - k, r.top());
    path.cubicTo(r.right() - k * 0.33, r.top(), r.right(), r.top() + k * 0.33, r.right(),
                 r.top() + k);
    path.lineTo(r.right(), r.bottom() - k);
    path.cubicTo(r.right(), r.bottom() - k * 0.33, r.right() - k * 0.33, r.bottom(), r.right() - k,
                 r.bottom());
    path.lineTo(r.left() + k, r.bottom());
    path.cubicTo(r.left() + k * 0.33, r.bottom(), r.left(), r.bottom() - k * 0.33, r.left(),
                 r.bottom() - k);
    path.lineTo(r.left(), r.top() + k);
    path.cubicTo(r.left(), r.top() + k * 0.33, r.left() + k * 0.33, r.top(), r.left() + k, r.top());
    path.closeSubpath();
    return path;
}

void SymbolTile::setSymbol(const std::string& name, bool animated) {
    transition_.setSymbol(name, animated && isVisible());
}

void SymbolTile::setContentScale(double scale) {
    scale_ = scale;
    update();
}

void SymbolTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = color(ColorRole::accent, QGuiApplication::palette());
    QColor tint = accent;
    tint.setAlphaF(0.12);
    const QRectF r = QRectF(rect());
    p.fillPath(continuousRoundedRect(r, radius), tint);

    QFont f;
    f.setPixelSize(symbolPoints);
    const double s = symbolSide(f) * scale_;
    const QRectF symbolRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    transition_.paint(p, symbolRect, accent, QFont::Medium);
}

// --- Toggle ---

Toggle::Toggle(QWidget* parent) : QAbstractButton(parent) {
    installAccessibility();
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    knob_.setDuration(120);
    knob_.setStartValue(0.0);
    knob_.setEndValue(1.0);
    knob_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&knob_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Toggle::checkStateSet() {
    if (QAccessible::isActive()) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent event(this, checked);
        QAccessible::updateAccessibility(&event);
    }
    // A change from the program (a binding) snaps; only a click slides.
    knob_.stop();
    update();
}

void Toggle::nextCheckState() {
    QAbstractButton::nextCheckState();
    knob_.setDirection(isChecked() ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    knob_.start();
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    const double on = knob_.state() == QAbstractAnimation::Running ? knob_.currentValue().toDouble()
                                                                   : (isChecked() ? 1.0 : 0.0);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double h = track.height();
    QColor fill = mix(switchOffFill(pal), color(ColorRole::accent, pal), on);
    if (!isEnabled()) fill.setAlphaF(fill.alphaF() * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, h / 2, h / 2);
    // A hairline edge, as the system's switches have.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(isDark(pal) ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 38), 1));
    p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), h / 2 - 0.5, h / 2 - 0.5);
    // The knob, lifted by a soft shadow and ringed by a hairline.
    const double d = h - 3;
    const double x = track.left() + 1.5 + (track.width() - d - 3) * on;
    const QRectF knob(x, track.top() + 1.5, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    p.drawEllipse(knob.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(knob.translated(0, 0.5));
    p.setBrush(isDark(pal) ? QColor(236, 236, 236) : Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    p.drawEllipse(knob);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        QColor ring = color(ColorRole::accent, pal);
        ring.setAlphaF(0.5);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(track, h / 2, h / 2);
    }
}

// --- SegmentedControl ---

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : QWidget(parent), segments_(segments) {
    setFont(textFont(TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    installAccessibility();
}

void SegmentedControl::setSelected(int index) {
    if (index < 0 || index >= count() || index == selected_) return;
    const int before = selected_;
    selected_ = index;
    update();
    if (QAccessible::isActive()) {
        QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
        QAccessible::State checked;
        checked.checked = true;
        for (int i : {before, index}) {
            if (QAccessibleInterface* segment = self ? self->child(i) : nullptr) {
                QAccessibleStateChangeEvent event(segment, checked);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}

void SegmentedControl::choose(int index) {
    if (index < 0 || index >= count()) return;
    setSelected(index);
    Q_EMIT activated(index);
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& s : segments_)
        widest = std::max(widest, fm.horizontalAdvance(s));
    return {(widest + 24) * static_cast<int>(segments_.size()) + 4, 24};
}

QRect SegmentedControl::segmentRect(int index) const {
    const int inner = width() - 4;
    const int w = count() > 0 ? inner / count() : inner;
    return {2 + index * w, 2, w, height() - 4};
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    p.setPen(Qt::NoPen);
    p.setBrush(controlFill(pal));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    strokeEdge(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, pal);
    for (int i = 0; i < count(); ++i) {
        const QRectF r = segmentRect(i);
        if (i == selected_) {
            p.setBrush(QColor(0, 0, 0, 28));
            p.drawRoundedRect(r.translated(0, 0.5), 5, 5);
            p.setBrush(isDark(pal) ? QColor(255, 255, 255, 70) : QColor(255, 255, 255));
            p.drawRoundedRect(r, 5, 5);
        } else if (i > 0 && i - 1 != selected_) {
            p.setPen(QPen(separator(pal), 1));
            p.drawLine(QPointF(r.left(), r.top() + 4), QPointF(r.left(), r.bottom() - 4));
            p.setPen(Qt::NoPen);
        }
        p.setPen(color(ColorRole::primary, pal));
        QFont f = font();
        if (i == selected_) f.setWeight(QFont::Medium);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, segments_[i]);
        p.setPen(Qt::NoPen);
    }
    if (hasFocus()) {
        QColor ring = color(ColorRole::accent, pal);
        ring.setAlphaF(0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < count(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) return choose(i);
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    int next = selected_;
    if (event->key() == Qt::Key_Left)
        next = std::max(0, selected_ - 1);
    else if (event->key() == Qt::Key_Right)
        next = std::min(count() - 1, selected_ + 1);
    else
        return QWidget::keyPressEvent(event);
    if (next != selected_) choose(next);
}

// --- PushButton ---

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFont(textFont(TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoDefault(false);
}

void PushButton::setDefaultAction(bool isDefault) {
    if (defaultAction_ == isDefault) return;
    defaultAction_ = isDefault;
    delete returnKey_;
    delete enterKey_;
    returnKey_ = enterKey_ = nullptr;
    if (isDefault) {
        // Bound to the button, so the key does nothing while the button is hidden or disabled.
        returnKey_ = new QShortcut(QKeySequence(Qt::Key_Return), this);
        enterKey_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        for (QShortcut* key : {returnKey_, enterKey_}) {
            key->setContext(Qt::WindowShortcut);
            connect(key, &QShortcut::activated, this, [this] {
                if (isVisible() && isEnabled()) animateClick();
            });
        }
    }
    update();
}

QSize PushButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {std::max(fm.horizontalAdvance(text()) + 24, 64), 24};
}

void PushButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = QGuiApplication::palette();
    const bool dark = isDark(pal);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.0);
    QColor fill = defaultAction_ ? color(ColorRole::accent, pal)
                                 : (dark ? QColor(255, 255, 255, 46) : QColor(255, 255, 255));
    if (isDown()) fill = dark ? fill.lighter(130) : fill.darker(115);
    QColor text = defaultAction_ ? QColor(Qt::white) : color(ColorRole::primary, pal);
    if (!isEnabled()) {
        fill.setAlphaF(fill.alphaF() * 0.5);
        text = color(ColorRole::tertiary, pal);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, dark ? 60 : 34));
    p.drawRoundedRect(r.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5), 6, 6);
    p.setBrush(fill);
    p.drawRoundedRect(r, 5.5, 5.5);
    if (!defaultAction_) strokeEdge(p, r, 5.5, pal);
    if (hasFocus()) {
        QColor ring = color(ColorRole::accent, pal);
        ring.setAlphaF(0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 6, 6);
    }
    p.setPen(text);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, this->text());
}

// --- Spinner ---

Spinner::Spinner(QWidget* parent, int side) : QWidget(parent), side_(side) {
    installAccessibility();
    setFixedSize(side, side);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 12;
        update();
    });
}

void Spinner::showEvent(QShowEvent*) {
    timer_.start();
}
void Spinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = color(ColorRole::primary, QGuiApplication::palette());
    p.translate(width() / 2.0, height() / 2.0);
    const double outer = side_ / 2.0;
    const double w = std::max(1.5, side_ / 9.0);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // The spoke at the phase is darkest; the ones behind it fade.
        const int age = (phase_ - i + 12) % 12;
        c.setAlphaF(base.alphaF() * (1.0 - age / 13.0) * 0.9);
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -outer * 0.5), QPointF(0, -outer + w / 2));
        p.rotate(30);
    }
}

void settleLayout() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void bringForward(QWidget& window) {
    platform::current().application->activateIgnoringOtherApps();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace platform::ui
