#include "app/VisibleWindows.h"

#include <QApplication>
#include <QWidget>

bool hasVisibleWindows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The type, not a flag test: every window type's flags include Qt::Window.
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && w->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            return true;
    }
    return false;
}
