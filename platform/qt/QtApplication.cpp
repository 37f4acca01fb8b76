#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include "platform/posix/QuitSignals.h"

namespace platform::qt {

void QtApplication::terminate() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void QtApplication::terminateOnSignals() {
    const std::optional<int> descriptor = posix::quitSignalDescriptor();
    if (!descriptor) return;
    auto* notifier =
        new QSocketNotifier(*descriptor, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [fd = *descriptor] {
        posix::takeQuitSignal(fd);
        QCoreApplication::quit();
    });
}

void QtApplication::activateIgnoringOtherApps() {
    if (QGuiApplication::focusWindow() != nullptr) return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip) {
            window->requestActivate();
            return;
        }
    }
}

}  // namespace platform::qt
