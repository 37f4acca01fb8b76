#include "app/MenuView.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>

#include "pipeline/ScrollTap.h"
#include "platform/ui/Style.h"
#include "prefs/Prefs.h"

namespace {
const char* objectNameFor(const MenuItem& item) {
    switch (item.action) {
        case MenuItem::Action::openSettings:
            return "open";
        case MenuItem::Action::toggleEnabled:
            return "enabled";
        case MenuItem::Action::quit:
            return "quit";
        case MenuItem::Action::none:
            return item.kind == MenuItem::Kind::status ? "status" : "";
    }
    return "";
}
#ifndef Q_OS_MACOS
// A menu's check mark is a bare tick, not the boxed check box the widget style draws.
class MenuStyle final : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget)) {
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        if (!(option->state & State_On)) return;
        const QRectF r = QRectF(option->rect).adjusted(2, 2, -2, -2);
        QPainterPath tick;
        tick.moveTo(r.left(), r.top() + r.height() * 0.55);
        tick.lineTo(r.left() + r.width() * 0.38, r.bottom());
        tick.lineTo(r.right(), r.top());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette::ColorRole role =
            option->state & State_Selected ? QPalette::HighlightedText : QPalette::Text;
        painter->setPen(
            QPen(option->palette.color(role), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
        painter->restore();
    }
};
#endif

}  // namespace

MenuView::MenuView(ScrollTap& tap, Prefs& prefs, QWidget* parent)
    : QMenu(parent), description_(tap, prefs) {
    setObjectName("menu");
    setToolTipsVisible(false);
#ifndef Q_OS_MACOS
    auto* style = new MenuStyle;
    style->setParent(this);
    setStyle(style);
#endif
    tapSubscription_ = tap.subscribe([this] { scheduleEvaluation(); });
    prefsSubscription_ = prefs.subscribe([this] { scheduleEvaluation(); });
    connect(this, &QMenu::aboutToShow, this, &MenuView::evaluate);
    evaluate();
}

bool MenuView::event(QEvent* event) {
#ifndef Q_OS_MACOS
    // Our text face is picked when the menu is first laid out, not when the program starts:
    // looking it up reads the whole font list, which would hold back the menu-bar item.
    if (event->type() == QEvent::Polish) setFont(platform::ui::interfaceFont());
#endif
    return QMenu::event(event);
}

QString MenuView::plainText(const std::string& text) {
    QString plain = QString::fromStdString(text);
    // After a tab a menu shows the shortcut column, and a line break would start a second line.
    for (const QChar c : {u'\t', u'\n', u'\r'})
        plain.replace(c, u' ');
    return plain.replace('&', "&&");
}

void MenuView::scheduleEvaluation() {
    if (evaluationScheduled_) return;
    evaluationScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        evaluationScheduled_ = false;
        evaluate();
    });
}

void MenuView::evaluate() {
    render(description_.body());
}

void MenuView::render(const std::vector<MenuItem>& items) {
    if (items == shown_) return;
    const bool sameShape = items.size() == shown_.size() &&
                           std::equal(items.begin(), items.end(), shown_.begin(),
                                      [](const MenuItem& a, const MenuItem& b) {
                                          return a.kind == b.kind && a.action == b.action;
                                      });
    if (!sameShape) {
        clear();
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Kind::separator) {
                addSeparator();
                continue;
            }
            QAction* action = addAction(QString());
            action->setObjectName(objectNameFor(item));
            action->setIconVisibleInMenu(false);
            action->setShortcutVisibleInContextMenu(false);
            // On macOS Qt would move some items into the application menu by their titles.
            action->setMenuRole(QAction::NoRole);
            action->setEnabled(item.kind != MenuItem::Kind::status);
            action->setCheckable(item.kind == MenuItem::Kind::toggle);
            const MenuItem::Action what = item.action;
            connect(action, &QAction::triggered, this,
                    [this, what] { description_.perform(what); });
        }
    }
    const QList<QAction*> actions = this->actions();
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (items[i].kind == MenuItem::Kind::separator) continue;
        action->setText(plainText(items[i].title));
        if (items[i].kind == MenuItem::Kind::toggle) action->setChecked(items[i].checked);
    }
    shown_ = items;
}
