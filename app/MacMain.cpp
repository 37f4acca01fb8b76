// The program on macOS: Qt for the windows and the menu-bar item (the tray icon is the status
// item there), the system's own services for everything else.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Diagnostics.h"
#include "app/MenuBarItem.h"
#include "pipeline/ScrollTap.h"
#include "platform/Product.h"
#include "platform/macos/MacApplication.h"
#include "platform/macos/MacApplicationDelegate.h"
#include "platform/macos/MacPlatform.h"
#include "platform/qt/EventLoopRunLoop.h"
#include "platform/qt/QtApplication.h"
#include "prefs/Prefs.h"

namespace {

// The report for a support request, printed from Terminal. This build has no channel to the
// running copy, so the report holds what the system's services tell, and says so: the tap's
// counters are not in it. Nothing is started, no window, no status item, no tap.
int printDiagnostics(int argc, char** argv, const std::vector<std::string>& arguments) {
    QCoreApplication app(argc, argv);
    platform::qt::QtApplication toolkit(arguments);
    platform::macos::MacApplication application(toolkit);
    platform::qt::EventLoopRunLoop runLoop;
    platform::macos::MacPlatform services(application, runLoop, std::string(platform::productName));
    const platform::Platform p = services.services();
    platform::install(p);
    std::fputs(
        "note: a running copy is not asked on this system; a copy that runs keeps its "
        "own state, which is not in this report\n",
        stdout);
    std::fputs(diagnostics::standaloneReport(p).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before Qt removes the arguments it understands: the delegate looks at all of them.
    const std::vector<std::string> arguments(argv, argv + argc);

    // Run from Terminal: a report and nothing else, before anything of the application starts.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--diagnostics") return printDiagnostics(argc, argv, arguments);
    }

    // Both before Qt's application object exists. Qt would bring the program to the front at
    // launch, taking the keyboard from the user's app at a login start or a relaunch.
    setenv("QT_MAC_DISABLE_FOREGROUND_APPLICATION_TRANSFORM", "1", 1);
    // Qt's own application delegate hands the reopen on to the one installed before it. Qt then
    // works with the application object made here, as it does inside a native program.
    AppDelegate delegate;
    platform::macos::installApplicationDelegate([&delegate](bool hasVisibleWindows) {
        return delegate.applicationShouldHandleReopen(hasVisibleWindows);
    });

    QApplication app(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(platform::productName.data(), platform::productName.size()));
    QApplication::setQuitOnLastWindowClosed(false);

    // Chosen here and nowhere else, and kept for the whole process.
    static platform::qt::QtApplication& toolkit = *new platform::qt::QtApplication(arguments);
    static platform::macos::MacApplication& application =
        *new platform::macos::MacApplication(toolkit);
    static platform::qt::EventLoopRunLoop& runLoop = *new platform::qt::EventLoopRunLoop;
    static platform::macos::MacPlatform& services =
        *new platform::macos::MacPlatform(application, runLoop, std::string(platform::productName));
    platform::install(services.services());

    // The menu-bar item belongs to the application's start: it is shown before the launch steps,
    // on the loop's first turn, build a window.
    auto menuBarItem = std::make_unique<MenuBarItem>(ScrollTap::shared(), Prefs::shared(),
                                                     MenuBarItem::Host::macMenuBar);
    menuBarItem->show();
    QTimer::singleShot(0, [&] { delegate.applicationDidFinishLaunching(); });

    const int status = app.exec();
    menuBarItem.reset();
    return status;
}
