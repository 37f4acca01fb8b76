#include "app/MenuBarItem.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <cstdio>
#include <string>

#include "platform/Product.h"
#include "platform/ui/Symbols.h"

namespace {

// Black with alpha, marked as a mask: the status item makes a template image of it, which the
// menu bar recolours itself.
QIcon templateIcon() {
    QIcon icon = platform::ui::symbolIcon(MenuBarItem::symbolName, Qt::black);
    icon.setIsMask(true);
    return icon;
}

// The tray's own shade is not known (a dark desktop may have a light panel): the glyph in the
// desktop's text colour, edged in the opposite shade, shows on either.
QIcon linuxTrayIcon(const char* symbol) {
    const QColor glyph = QApplication::palette().color(QPalette::WindowText);
    const QColor edge = glyph.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    return platform::ui::edgedSymbolIcon(symbol, glyph, edge);
}

}  // namespace

MenuBarItem::MenuBarItem(ScrollTap& tap, Prefs& prefs, Host host)
    : menu_(new MenuView(tap, prefs)) {
    icon_.setIcon(host == Host::macMenuBar ? templateIcon() : linuxTrayIcon(symbolName));
    icon_.setToolTip(QString::fromUtf8(platform::productName.data(),
                                       static_cast<qsizetype>(platform::productName.size())));
    icon_.setContextMenu(menu_);
    // A click opens the menu, as a menu-bar item's does; the context click opens it anyway. The
    // Mac's status item opens it on the click by itself.
    if (host == Host::tray) {
        connect(&icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) {
                    if (r == QSystemTrayIcon::Trigger) popUp();
                });
    }
}

MenuBarItem::~MenuBarItem() {
    icon_.setContextMenu(nullptr);
    delete menu_;
}

bool MenuBarItem::show() {
    icon_.show();
    if (QSystemTrayIcon::isSystemTrayAvailable()) return true;
    const std::string product(platform::productName);
    const std::string why = product +
                            ": this desktop has no system tray, so the menu-bar item cannot be "
                            "shown; start " +
                            product +
                            " again with --settings to open its settings, and end it with Ctrl+C "
                            "or SIGTERM.\n";
    std::fputs(why.c_str(), stderr);
    return false;
}

void MenuBarItem::popUp() {
    const QRect area = icon_.geometry();
    menu_->popup(area.isValid() ? area.bottomLeft() + QPoint(0, 1) : QCursor::pos());
}
