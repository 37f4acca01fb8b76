#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QShortcut>
#include <QWidget>

#include "platform/Platform.h"
#include "platform/ui/Accessible.h"

namespace platform::ui {

void settleLayout() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void prepareWindow(QWidget& window) {
    installAccessibility();
    // Every binding the platform has for Close (Cmd+W on a Mac; Ctrl+W, and Ctrl+F4 on some
    // desktops, here).
    auto* close = new QShortcut(QKeySequence::Close, &window);
    close->setContext(Qt::WindowShortcut);
    QObject::connect(close, &QShortcut::activated, &window, [w = &window] { w->close(); });
}

void bringForward(QWidget& window) {
    platform::current().application->activateIgnoringOtherApps();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace platform::ui
