// The reference for the start-up benchmark: the least a tray program can be in Qt. An
// application, a tray icon and a six-item menu; nothing else, so whatever Flipwright costs on top
// of this is its own.
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QMenu menu;
    menu.addAction("Status");
    menu.addSeparator();
    menu.addAction("Enabled")->setCheckable(true);
    menu.addAction("Settings…");
    menu.addAction("About");
    menu.addAction("Help");
    menu.addAction("Quit", &app, &QCoreApplication::quit);

    QSystemTrayIcon icon(QApplication::style()->standardIcon(QStyle::SP_ArrowUp));
    icon.setToolTip("Bare tray");
    icon.setContextMenu(&menu);
    icon.show();
    return app.exec();
}
