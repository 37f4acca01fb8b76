/*
 * Keeps a QMenu in step with the item list that view_ computes. Announcements from the tap or the
 * preferences go through scheduleEvaluation, while opening the menu calls evaluate directly; both
 * end in render, which compares the new list with shown_ and rebuilds the entries only when their
 * kinds or actions differ. A triggered entry goes back to view_ as its action.
 */
#include "app/MenuWidget.h"

#include <QAction>
#include <QTimer>

#include "pipeline/ScrollTap.h"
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
}  // namespace

MenuWidget::MenuWidget(ScrollTap& tap, Prefs& prefs, QWidget* parent)
    : QMenu(parent), view_(tap, prefs) {
    setObjectName("menu");
    setToolTipsVisible(false);
    tapSubscription_ = tap.subscribe([this] { scheduleEvaluation(); });
    prefsSubscription_ = prefs.subscribe([this] { scheduleEvaluation(); });
    connect(this, &QMenu::aboutToShow, this, &MenuWidget::evaluate);
    evaluate();
}

QString MenuWidget::plainText(const std::string& text) {
    return QString::fromStdString(text).replace('&', "&&");
}

void MenuWidget::scheduleEvaluation() {
    // Announcements that arrive while a timer is pending share its one evaluation.
    if (evaluationScheduled_) return;
    evaluationScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before evaluating, so an announcement made during the evaluation schedules
        // another pass instead of being dropped.
        evaluationScheduled_ = false;
        evaluate();
    });
}

void MenuWidget::evaluate() {
    render(view_.body());
}

void MenuWidget::render(const std::vector<MenuItem>& items) {
    if (items == shown_) return;
    // The rebuild below uses kind and action alone, so these two decide whether existing entries
    // can stay. If just a title or a check mark changed, the same QAction objects are updated in
    // place. Anything new that the rebuild reads from an item must be compared here too.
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
            // Captures the action by value, because the item belongs to the caller's list and may
            // be gone when the entry is triggered.
            connect(action, &QAction::triggered, this, [this, what] { view_.perform(what); });
        }
    }
    // Separators are actions too, so index i means the same entry in both lists.
    const QList<QAction*> actions = this->actions();
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (items[i].kind == MenuItem::Kind::separator) continue;
        action->setText(plainText(items[i].title));
        // setChecked emits toggled, not triggered, so showing the state does not call perform.
        if (items[i].kind == MenuItem::Kind::toggle) action->setChecked(items[i].checked);
    }
    shown_ = items;
}
