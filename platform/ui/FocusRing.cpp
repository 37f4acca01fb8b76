#include "platform/ui/FocusRing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include "platform/ui/Style.h"

namespace platform::ui {

namespace {

constexpr int outset = FocusRing::gap + FocusRing::stroke;

// Qt's own ring for styles that draw focus outside a control, which its accessibility leaves
// out of the tree: a plain widget here would reach assistive tools as a nameless pane. Its
// control is not set, for the ring places itself.
class RingView : public QFocusFrame {
  public:
    RingView(QWidget* control, double radius, QWidget* host)
        : QFocusFrame(host), control_(control), radius_(radius) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A control fading in with its card (below this ring's host) takes its ring along.
        for (QWidget* w = control_; w && w != parentWidget(); w = w->parentWidget()) {
            if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
                p.setOpacity(p.opacity() * fade->opacity());
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(focusRingColor(QGuiApplication::palette()), FocusRing::stroke));
        const double half = FocusRing::stroke / 2.0;
        const double r = radius_ + FocusRing::gap + half;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), r, r);
    }

  private:
    QWidget* control_;
    double radius_;
};

// What tools are given for a ring: an interface they cannot use, so that its showing and hiding,
// which Qt reports for every widget, reach none of them either.
class Unseen final : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
    bool isValid() const override { return false; }
};

QAccessibleInterface* ringFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(QFocusFrame::staticMetaObject.className())) return nullptr;
    auto* ring = dynamic_cast<RingView*>(object);
    return ring ? new Unseen(ring) : nullptr;
}

}  // namespace

FocusRing::FocusRing(QWidget* control, double radius)
    : QObject(control), control_(control), radius_(radius) {
    static const bool unseen = [] {
        QAccessible::installFactory(ringFactory);
        return true;
    }();
    (void)unseen;
    control->installEventFilter(this);
}

FocusRing::~FocusRing() {
    delete view_;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == control_) show();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::ParentChange:
            if (watched == control_) hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (view_ && view_->isVisible()) place();
            break;
        default:
            break;
    }
    return false;
}

void FocusRing::show() {
    hide();
    // The nearest ancestor that holds the whole ring; the window if none does.
    const QRect ring = control_->rect().adjusted(-outset, -outset, outset, outset);
    QWidget* host = control_->parentWidget();
    if (!host) return;
    while (!host->isWindow() &&
           !host->rect().contains(QRect(control_->mapTo(host, ring.topLeft()), ring.size()))) {
        between_.append(host);
        host = host->parentWidget();
    }
    for (QWidget* w : between_)
        w->installEventFilter(this);
    if (!view_)
        view_ = new RingView(control_, radius_, host);
    else if (view_->parentWidget() != host)
        view_->setParent(host);
    place();
    view_->raise();
    view_->show();
}

void FocusRing::hide() {
    for (const QPointer<QWidget>& w : between_)
        if (w) w->removeEventFilter(this);
    between_.clear();
    if (view_) view_->hide();
}

void FocusRing::place() {
    QWidget* host = view_->parentWidget();
    view_->setGeometry(QRect(control_->mapTo(host, QPoint(0, 0)), control_->size())
                           .adjusted(-outset, -outset, outset, outset));
}

}  // namespace platform::ui
