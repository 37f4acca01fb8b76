#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/Platform.h"

namespace platform::ui {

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
