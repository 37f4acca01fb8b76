"""A guided tour of Flipwright's first run, for machines without a display of their own.

Usage: /usr/bin/python3 scripts/tour.py [--out DIR] [BUNDLE]

On a private virtual display with a window manager, a tray and an accessibility bus, the built
bundle (BUNDLE, by default build/$FLIPWRIGHT_PRESET/Flipwright.app, release when unset) is
started from the Downloads folder of a temporary home and walked through its first run as a
user would. Each step saves a picture into DIR (by default $FLIPWRIGHT_TOUR_DIR, else
docs/screenshots/tour/). Exits 0 when every step was done, 1 at the first one that was not,
saying what it saw; everything the tour started is ended either way.
"""

import argparse
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path[:0] = [os.path.join(ROOT, "tools"), os.path.dirname(os.path.abspath(__file__))]
from desktop import (Desktop, StepFailed, StepTimeout, extents, find,  # noqa: E402
                     find_all, press, showing, steady, time_limit, wait_for)
from flipwright_ui import (DESKTOP_PREFIX, GRANT, SESSION, SETTINGS, SETUP,  # noqa: E402
                           Flipwright, launch)


def shown(path):
    """`path` as the user can find it from here."""
    rel = os.path.relpath(path)
    return path if rel.startswith("..") else rel


class Tour(Flipwright):
    def __init__(self, bundle, out):
        # Wide enough for the setup window and the session window side by side.
        super().__init__(Desktop(size="1920x1080", wallpaper=0x8C9BAB, prefix=DESKTOP_PREFIX))
        home = self.desktop.home
        self.out = out
        self.downloads = os.path.join(home, "Downloads", "Flipwright.app")
        self.copy = os.path.join(home, "Applications", "Flipwright.app")
        shutil.copytree(bundle, self.downloads, symlinks=True)

    def picture(self, name, *areas):
        """Saves the picture once the screen there is drawn and at rest: a new window has had
        its first paint, and what slid or changed has stopped moving."""
        path = os.path.join(self.out, name)
        self.desktop.settled_picture(path, areas)
        return path

    def card_in_place(self, button):
        """Waits for the setup card holding `button` to end its slide. A card comes in from
        beyond the window's right edge, so it is in place once the button lies inside the
        window and stays where it is."""
        window, = self.windows(SETUP)

        def inside():
            x, _, width, _ = extents(button)
            left, _, room, _ = self.desktop.frame_of(window)
            return x if left <= x and x + width <= left + room else None
        wait_for("the card in place", steady(inside), 10)

    def shown_window(self, title):
        """The largest mapped X window of the program called `title`: the settings window,
        not the tray item, which shares its name."""
        d = self.desktop
        mapped = d.xdotool("search", "--onlyvisible", "--all", "--pid", self.program.pid).split()
        sizes = {}
        for w in mapped:
            if d.xdotool("getwindowname", w) == title:
                x, y, width, height = d.frame_of(w)
                sizes[width * height] = int(w)
        return sizes[max(sizes)] if sizes else None

    def windows(self, *titles):
        return [wait_for(f"the X window {t!r}", lambda t=t: self.shown_window(t), 5)
                for t in titles]

    def side_by_side(self, left, right):
        """Puts window `left` near the top left corner and window `right` just beside it, tops
        level, as a user would drag them to see both."""
        x, y, width, _ = self.place(left, 24, 48)
        self.place(right, x + width + 12, y)

    def place(self, window, x, y):
        """Moves `window` so that its frame's top left corner is at (x, y) and returns the
        frame. A window that asked for static gravity is placed by its client area, so the
        first move is measured and set right."""
        d = self.desktop
        before = d.frame_of(window)[:2]
        d.xdotool("windowmove", window, x, y)
        try:
            wait_for("the window moves", lambda: d.frame_of(window)[:2] != before, 1)
        except StepFailed:
            pass  # it was there already
        fx, fy, _, _ = d.frame_of(window)
        if (fx, fy) != (x, y):
            d.xdotool("windowmove", window, 2 * x - fx, 2 * y - fy)
            wait_for(f"the window at {x}, {y}", lambda: d.frame_of(window)[:2] == (x, y), 2)
        return d.frame_of(window)

    # --- the steps: each returns what happened and the picture's path ------------------------

    def start(self):
        self.program = launch(self.desktop, self.downloads, "--standin-session")
        setup = self.window(SETUP, timeout=20)
        self.window(SESSION)
        self.control(setup, "push button", "Move to Applications")
        wait_for("the tray item", self.tray_icon, 10)
        return ("the setup window asks to move it into Applications; the stand-in session "
                "window is beside it", self.picture("1-move.png", *self.windows(SETUP, SESSION)))

    def move(self):
        old = self.program
        self.press(self.window(SETUP), "push button", "Move to Applications")
        exe = os.path.join(self.copy, "Contents", "MacOS", "Flipwright")
        wait_for("the copy in Applications", lambda: os.path.isfile(exe), 10)
        wait_for(f"the first copy (pid {old.pid}) ends", lambda: old.process.poll() is not None,
                 10)
        pids = self.relaunched_copies(exe, 10)
        setup = self.window(SETUP, timeout=20)
        self.window(SESSION)
        self.control(setup, "push button", "Open System Settings")
        return (f"copied into the temporary home's Applications, the old copy in its Trash; the "
                f"copy (pid {pids[0]}) asks for Accessibility access",
                self.picture("2-relaunched.png", *self.windows(SETUP, SESSION)))

    def grant(self):
        setup = self.window(SETUP)
        self.press(setup, "push button", "Open System Settings")
        session = self.window(SESSION)
        notice = self.control(session, "label",
                              "System Settings opened at Privacy & Security, Accessibility.")
        wait_for("the System Settings notice shows", lambda: showing(notice), 5)
        press(self.control(session, "check box", GRANT))
        login = wait_for("the login card", lambda: find(setup, "push button", "Open at login"), 5)
        self.card_in_place(login)
        return ("access ticked in the stand-in session; the card moved on to the login question",
                self.picture("3-access-granted.png", *self.windows(SETUP, SESSION)))

    def login(self):
        setup = self.window(SETUP)
        self.press(setup, "push button", "Open at login")
        autostart = os.path.join(self.desktop.home, ".config", "autostart")
        entries = wait_for("an autostart entry", lambda: [
            f for f in os.listdir(autostart) if f.endswith(".desktop")]
            if os.path.isdir(autostart) else None, 5)
        done = wait_for("the done card", lambda: find(setup, "push button", "Open settings"), 5)
        self.card_in_place(done)
        return (f"wrote the login entry {entries[0]}; the done card says it is all set",
                self.picture("4-done.png", *self.windows(SETUP)))

    def open_settings(self):
        self.press(self.window(SETUP), "push button", "Open settings")
        self.window(SETTINGS)
        wait_for("the setup window closes", lambda: not any(
            showing(w) for w in find_all(self.app(), name=SETUP)), 5)
        settings, session = self.windows(SETTINGS, SESSION)
        self.side_by_side(settings, session)
        return ("the setup window closed, the settings window opened",
                self.picture("5-settings.png", *self.windows(SETTINGS)))

    def scroll(self, index, label, name, picture):
        """Chooses the stand-in device at `index` of the session's list and scrolls with it
        until the settings window's live row names `name`."""
        session = self.window(SESSION)
        settings = self.window(SETTINGS)
        # The device list is named by its current choice, the trackpad until one is made.
        combo = self.control(session, "combo box", "Built-in trackpad")
        self.choose(combo, index, label)
        self.press(session, "push button", "Scroll down")
        row = wait_for(f"the live row names {name!r}",
                       lambda: (lambda r: r if r[:1] == [name] else None)(self.live_row(settings)),
                       3)
        return (f"the settings window's live row: {': '.join(row)}",
                self.picture(picture, *self.windows(SETTINGS, SESSION)))

    def scroll_trackpad(self):
        return self.scroll(0, "Built-in trackpad", "Trackpad", "6-trackpad.png")

    def scroll_mouse(self):
        return self.scroll(1, "USB mouse", "Contoso Wheel Mouse", "7-mouse.png")

    def menu(self):
        menu = self.open_menu()
        status = self.menu_status(menu)
        path = self.picture("8-menu.png", extents(menu), self.tray_icon())
        self.close_menu()
        return f"the menu's status line: {status}", path


STEPS = [
    ("starting Flipwright from a Downloads folder", Tour.start),
    ("moving it to Applications and relaunching the copy", Tour.move),
    ("granting Accessibility access in the stand-in session", Tour.grant),
    ("answering the login question with Open at login", Tour.login),
    ("opening settings from the done card", Tour.open_settings),
    ("scrolling with the stand-in trackpad", Tour.scroll_trackpad),
    ("scrolling with the stand-in mouse", Tour.scroll_mouse),
    ("opening the menu from the tray", Tour.menu),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.environ.get("FLIPWRIGHT_TOUR_DIR") or
                        os.path.join(ROOT, "docs", "screenshots", "tour"))
    preset = os.environ.get("FLIPWRIGHT_PRESET") or "release"
    parser.add_argument("bundle", nargs="?",
                        default=os.path.join(ROOT, "build", preset, "Flipwright.app"))
    args = parser.parse_args()
    bundle, out = os.path.abspath(args.bundle), os.path.abspath(args.out)
    if not os.path.isdir(bundle):
        print(f"No built bundle at {bundle}", file=sys.stderr)
        return 1
    if os.path.exists("/Applications"):
        # The move would put the bundle there, outside the temporary home.
        print("This machine has /Applications; the tour only moves into a temporary home",
              file=sys.stderr)
        return 1
    print("Flipwright's first run, step by step, on a private virtual display:", flush=True)
    tour = Tour(bundle, out)
    try:
        for number, (title, step) in enumerate(STEPS, 1):
            print(f"{number}/{len(STEPS)} {title}… ", end="", flush=True)
            try:
                with time_limit(40):
                    what, path = step(tour)
            except (Exception, StepTimeout) as e:
                kind = "" if isinstance(e, (StepFailed, StepTimeout)) else type(e).__name__ + ": "
                print("failed", flush=True)
                print(f"    step {number} ({title}) saw: {kind}{e}")
                seen = os.path.join(out, "failed.png")
                try:
                    tour.desktop.picture(seen)
                    print(f"    the screen then: {shown(seen)}")
                except Exception:
                    pass
                log = tour.program.log().strip() if tour.program and tour.program.log_path else ""
                if log:
                    print(f"    the program's log ends:\n{log[-1500:]}")
                return 1
            print("done", flush=True)
            print(f"    {what}: {shown(path)}", flush=True)
    finally:
        tour.desktop.close()
    print(f"The pictures are in {shown(out)}/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
