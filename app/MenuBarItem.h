#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include "app/MenuView.h"

// The program's item in the menu bar: on this desktop a system-tray item, titled by its tooltip,
// whose menu is a `MenuView`.
class MenuBarItem final : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* symbolName = "arrow.up.arrow.down";

    // Where the item lives. A tray only reports a click, so the item opens its menu then; the
    // Mac menu bar's status item opens the menu by itself, and draws a template image in the
    // menu bar's own colours and highlight.
    enum class Host { tray, macMenuBar };

    MenuBarItem(ScrollTap& tap, Prefs& prefs, Host host = Host::tray);
    ~MenuBarItem() override;

    // False when the desktop has no tray; a line on standard error then says so and how to
    // reach the settings anyway.
    bool show();

    MenuView& menu() { return *menu_; }
    QSystemTrayIcon& icon() { return icon_; }
    // Opens the menu under the item, as a click on it does.
    void popUp();

  private:
    MenuView* menu_;
    QSystemTrayIcon icon_;
};
