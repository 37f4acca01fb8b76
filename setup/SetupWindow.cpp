#include "setup/SetupWindow.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/Platform.h"
#include "platform/Product.h"
#include "platform/Screens.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/Windows.h"
#include "setup/SetupModel.h"
#include "setup/SetupView.h"

namespace SetupWindow {

namespace {

struct Slots {
    // Not owned by a smart pointer: a window is dropped from inside its own button handler
    // ("Done"), so it goes with deleteLater, and one still kept at exit is left to the process.
    QPointer<QWidget> window;
    std::shared_ptr<SetupModel> model;
    QPointer<SetupView> view;
    std::function<void()> showSettings;
};

Slots& slots() {
    static Slots s;
    return s;
}

void drop(QPointer<QWidget>& window) {
    if (QWidget* w = window.data()) {
        w->hide();
        w->deleteLater();
    }
    window.clear();
}

// The platform's window centring: on the main display's visible area, in the middle across and
// a little above the middle down (a third of the room above, two thirds below).
void centre(QWidget& window) {
    platform::Screens* screens = platform::current().screens;
    if (!screens) return;
    const std::optional<platform::Screen> screen = screens->mainScreen();
    if (!screen) return;
    const platform::Rect& area = screen->visibleFrame;
    const QSize size = window.frameGeometry().size();
    const double x = area.midX() - size.width() * 0.5;
    const double y = area.y + (area.height - size.height()) / 3.0;
    window.move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

}  // namespace

void show(Step start) {
    Slots& s = slots();
    if (s.window && s.window->isVisible() && s.model) {
        // Reuse: a finished setup stays finished; otherwise jump, without animation.
        if (s.model->step() != start && s.model->step() != Step::done) s.model->setStep(start);
        platform::ui::bringForward(*s.window);
        return;
    }

    std::shared_ptr<SetupModel> model = SetupModel::create(start);
    // Titled and closable only; the fixed size leaves nothing to resize.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setWindowTitle(QString::fromStdString(platform::withProduct("Welcome to ")));
    window->setWindowIcon(platform::ui::applicationIcon());
    // Its Close key hides it as the title bar's button does, the model kept.
    platform::ui::prepareWindow(*window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the view's size and follows it when the card changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* view = new SetupView(model, &SetupWindow::close, [] {
        if (slots().showSettings) slots().showSettings();
    });
    layout->addWidget(view);
    layout->activate();
    centre(*window);

    drop(s.window);
    s.model = std::move(model);
    s.window = window;
    s.view = view;
    platform::ui::bringForward(*window);
}

void close() {
    Slots& s = slots();
    if (s.window) s.window->close();
    drop(s.window);
    s.model.reset();
}

void setShowSettings(std::function<void()> showSettings) {
    slots().showSettings = std::move(showSettings);
}

QWidget* window() {
    return slots().window.data();
}
SetupModel* model() {
    return slots().model.get();
}
SetupView* view() {
    return slots().view.data();
}

void resetForTesting() {
    Slots& s = slots();
    delete s.window.data();
    s.window.clear();
    s.model.reset();
    s.showSettings = nullptr;
}

}  // namespace SetupWindow
