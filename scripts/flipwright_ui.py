"""What driving Flipwright from outside needs to know of it: where a bundle keeps the program,
the titles of its windows, its tray item, its menu's status line and the settings window's
live row. Shared by the guided tour and the end-to-end walks (tests/e2e), so that it lives
beside the shipped tour and the walks import it from here.

Needs tools/ on sys.path for the desktop package.
"""

import os

from desktop import Driver, StepFailed, find_all, name_of, role_of, wait_for

PRODUCT = "Flipwright"
SETUP = "Welcome to Flipwright"
SESSION = "Flipwright stand-in session"
SETTINGS = PRODUCT  # the settings window is titled with the product name
# The stand-in session's check box that grants Accessibility access.
GRANT = "Flipwright may control this computer (Accessibility)"
# The start of the name of each private desktop's temporary folder.
DESKTOP_PREFIX = "flipwright-e2e-"


def executable(bundle):
    return os.path.join(bundle, "Contents", "MacOS", PRODUCT)


def launch(desktop, bundle, *args):
    """Starts the program in `bundle` on `desktop`, with `args`."""
    return desktop.start_program([executable(bundle), *args])


class Flipwright(Driver):
    """Finds and works Flipwright's windows, tray item and menu."""

    def tray_icon(self, program=None):
        """The X window of the tray item: the small one called by the product name (the
        settings window has that title too)."""
        d = self.desktop
        for w in d.windows_of((program or self.program).pid):
            if d.xdotool("getwindowname", w) != PRODUCT:
                continue
            shape = dict(line.split("=", 1)
                         for line in d.xdotool("getwindowgeometry", "--shell", w).splitlines())
            if int(shape.get("WIDTH", 999)) <= 64 and int(shape.get("HEIGHT", 999)) <= 64:
                return w
        return None

    def open_menu(self):
        """Clicks the tray item and returns the menu that opens."""
        d = self.desktop
        d.accessibility.follow_popups()
        icon = wait_for("the tray item's window", self.tray_icon, 10)
        # A click right after a menu closed can be taken for the closing one: click again then.
        for attempt in range(3):
            d.xdotool("mousemove", "--window", icon, 11, 13, "click", 1)
            try:
                return wait_for("the menu under the tray item",
                                lambda: d.accessibility.shown_popup(self.program.pid), 2)
            except StepFailed:
                if attempt == 2:
                    raise

    def menu_status(self, menu):
        items = [n for n in find_all(menu) if role_of(n).endswith("menu item") and name_of(n)]
        names = [name_of(n) for n in items]
        if len(names) < 3:
            raise StepFailed(f"menu items: {names}")
        return names[1]  # after "Open Flipwright…"

    def live_row(self, settings):
        """The texts of the settings window's live row: title and detail, read as shown."""
        labels = [name_of(n) for n in find_all(settings, role="label")]
        try:
            i = labels.index("Right now")
        except ValueError:
            raise StepFailed(f"no 'Right now' row in {labels}")
        return labels[i + 1:i + 3]
