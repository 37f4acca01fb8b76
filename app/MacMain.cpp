// The program on macOS: Qt for the windows and the menu-bar item (the tray icon is the status
// item there), the system's own services for everything else.
#include <QApplication>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/MenuBarItem.h"
#include "pipeline/ScrollTap.h"
#include "platform/Product.h"
#include "platform/macos/MacPlatform.h"
#include "platform/qt/EventLoopRunLoop.h"
#include "platform/qt/QtApplication.h"
#include "prefs/Prefs.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the arguments it understands: the delegate looks at all of them.
    const std::vector<std::string> arguments(argv, argv + argc);

    QApplication app(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(platform::productName.data(), platform::productName.size()));
    QApplication::setQuitOnLastWindowClosed(false);

    // Chosen here and nowhere else, and kept for the whole process.
    static platform::qt::QtApplication& application = *new platform::qt::QtApplication(arguments);
    static platform::qt::EventLoopRunLoop& runLoop = *new platform::qt::EventLoopRunLoop;
    static platform::macos::MacPlatform& services =
        *new platform::macos::MacPlatform(application, runLoop, std::string(platform::productName));
    platform::install(services.services());

    AppDelegate delegate;
    // The menu-bar item belongs to the application's start: it is shown before the launch steps,
    // on the loop's first turn, build a window.
    auto menuBarItem = std::make_unique<MenuBarItem>(ScrollTap::shared(), Prefs::shared());
    menuBarItem->show();
    QTimer::singleShot(0, [&] { delegate.applicationDidFinishLaunching(); });

    const int status = app.exec();
    menuBarItem.reset();
    return status;
}
