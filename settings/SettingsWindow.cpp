/*
 * Keeps the settings window in one static slot that the functions here share. The first show
 * builds the window and its view; each show then places the window and chooses its opening focus
 * if it is hidden, and brings it forward. The view's permission button looks the callback up in
 * the slot when clicked, so setFixPermission works before or after the window is built.
 */
#include "settings/SettingsWindow.h"

#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <memory>

#include "platform/Platform.h"
#include "platform/Product.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/Windows.h"
#include "settings/SettingsView.h"

namespace SettingsWindow {

namespace {

struct Slot {
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child, so it is set and cleared together with it.
    SettingsView* view = nullptr;
    std::function<void()> fixPermission;
};

Slot& slot() {
    static Slot s;
    return s;
}

void build() {
    // Titled, closable and miniaturizable; the fixed size leaves nothing to resize.
    auto window = std::make_unique<QWidget>(
        nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window->setWindowTitle(
        QString::fromUtf8(platform::productName.data(), int(platform::productName.size())));
    window->setWindowIcon(platform::ui::applicationIcon());
    platform::ui::prepareWindow(*window);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new SettingsView(
        [] {
            if (slot().fixPermission) slot().fixPermission();
        },
        window.get());
    layout->addWidget(view);
    // Takes the view's fixed 520 by 640, which the layout fills without margins.
    window->setFixedSize(view->size());
    slot().view = view;
    slot().window = std::move(window);
}

void place(QWidget& window) {
    platform::Screens* screens = platform::current().screens;
    // Without screens, or without a placement below, the window stays where it is.
    if (!screens) return;
    const QSize size = window.frameGeometry().size();
    const std::optional<platform::Point> origin =
        platform::ui::centredPlacement(*screens, size.width(), size.height());
    if (!origin) return;
    // Qt places windows on whole logical pixels; the nearest one is the closest it can come.
    window.move(int(std::lround(origin->x)), int(std::lround(origin->y)));
}

}  // namespace

void show() {
    if (!slot().window) build();
    QWidget& window = *slot().window;
    // A window already showing keeps its position and focus. Qt counts a minimized window as
    // visible too, so it is not centred again.
    if (!window.isVisible()) {
        place(window);
        slot().view->placeOpeningFocus();
    }
    platform::ui::bringForward(window);
}

void setFixPermission(std::function<void()> fixPermission) {
    slot().fixPermission = std::move(fixPermission);
}

QWidget* window() {
    return slot().window.get();
}
SettingsView* view() {
    return slot().view;
}

void resetForTesting() {
    // Cleared before the window is destroyed, so the slot never holds a pointer to a deleted view.
    slot().view = nullptr;
    slot().window.reset();
    slot().fixPermission = nullptr;
}

}  // namespace SettingsWindow
