"""A private desktop for driving the built program as a person and the system would.

`Desktop` starts, each in its own process group and on addresses nobody else uses: Xvfb on a
display it picks itself, with a private XAUTHORITY; a window manager (openbox), so that focus and
stacking are real; trayer as the tray host; a private D-Bus session bus; the accessibility bus.
`Desktop.start_program` starts the bundle from a temporary home with the accessibility bridge on.
Everything started is ended by `Desktop.close` (also called at exit), and only that.

The program is acted on only through keys and clicks (xdotool) and the accessibility tree
(AT-SPI, found by role and name, pressed through its actions). `Driver` holds what walks through
the program's windows share; `Desktop.picture` saves part of the screen as read from the X server.

Run with Debian's /usr/bin/python3, which sees python3-pyatspi.
"""

import atexit
import configparser
import contextlib
import os
import secrets
import shutil
import signal
import subprocess
import struct
import tempfile
import time
import zlib


def _die_with_parent():
    """Run in each started child: the kernel ends it if this suite is killed outright, when
    no clean-up of ours can run."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _end_on_signals():
    """SIGTERM and SIGINT (a time-out of the test runner, Ctrl+C) unwind through the clean-up."""
    def leave(signum, _frame):
        raise SystemExit(128 + signum)
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, leave)


class StepFailed(Exception):
    pass


class StepTimeout(BaseException):
    """A step's own time limit ran out. Not an Exception, so that no wait inside the step
    takes it for a passing failure of what it polls."""


@contextlib.contextmanager
def time_limit(seconds):
    """Raises StepTimeout in the body once `seconds` (whole) have passed."""
    def over(*_):
        raise StepTimeout(f"took longer than {seconds} s")
    old = signal.signal(signal.SIGALRM, over)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, old)


def wait_for(what, probe, timeout=10.0, interval=0.1):
    """Polls `probe` until it returns something true and returns that; raises StepFailed
    naming `what` and the last value seen once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Exception as e:  # a window or process going away while looked at
            last = e
        if last and not isinstance(last, Exception):
            return last
        if time.monotonic() >= deadline:
            raise StepFailed(f"{what}: not within {timeout:g} s (last seen: {last!r})")
        time.sleep(interval)


def pid_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            # A zombie has ended; only its parent's wait is missing.
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def exe_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def parse_exec(line):
    """The arguments of a desktop entry's Exec value: double-quoted arguments with the four
    escapes, field codes dropped, '%%' kept as '%'."""
    args, current, quoted, started, i = [], "", False, False, 0
    while i < len(line):
        c = line[i]
        if quoted:
            if c == "\\" and i + 1 < len(line) and line[i + 1] in '"`$\\':
                current += line[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append(current)
            current, started = "", False
        elif c == "%" and i + 1 < len(line):
            if line[i + 1] == "%":
                current += "%"
            i += 1  # a field code stands for nothing here
        else:
            current += c
        i += 1
    if quoted:
        raise ValueError(f"unterminated quote in Exec={line!r}")
    if started or current:
        args.append(current)
    return args


def read_desktop_entry(path, group="Desktop Entry"):
    """One group of a desktop entry file (or a file of the same form, such as a Trash entry),
    with the general string escapes (\\s \\n \\t \\r \\\\) undone."""
    parser = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}

    def unescape(value):
        out, i = "", 0
        while i < len(value):
            if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
                out += escapes[value[i + 1]]
                i += 2
            else:
                out += value[i]
                i += 1
        return out

    return {k: unescape(v) for k, v in parser[group].items()}


class Program:
    """One started copy of the program."""

    def __init__(self, process, log_path, executable):
        self.process = process
        self.pid = process.pid
        self.log_path = log_path
        self.executable = executable

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def wait(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"pid {self.pid} still runs after {timeout:g} s")


class Desktop:
    def __init__(self, tray=True, size="1280x800", wallpaper=None):
        """`wallpaper` (0xRRGGBB) paints the screen's background for pictures; without it the
        background is black."""
        self.root = tempfile.mkdtemp(prefix="flipwright-e2e-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.runtime = os.path.join(self.root, "run")
        os.makedirs(self.runtime, mode=0o700)
        self._started = []  # (name, Popen), ended in reverse order
        self._programs = []
        self._atspi = None
        self._popups = None
        self._xlib = None
        atexit.register(self.close)
        _end_on_signals()
        try:
            self._start_x(size)
            if wallpaper is not None:
                root = self.x().screen().root
                root.change_attributes(background_pixel=wallpaper)
                root.clear_area()
                self.x().sync()
            self._start_buses()
            self._start("openbox", ["openbox", "--sm-disable", "--config-file", self._openbox_rc()])
            if tray:
                self._start("trayer", ["trayer", "--edge", "top", "--align", "right",
                                       "--widthtype", "request", "--height", "28",
                                       "--SetDockType", "true", "--expand", "true"])
                wait_for("trayer owns the tray selection", self._tray_owned, 10)
        except BaseException:
            self.close()
            raise

    # --- the pieces -------------------------------------------------------------------------

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DBUS_", "AT_SPI", "WAYLAND"))}
        env.update(DISPLAY=self.display, XAUTHORITY=self.xauthority, HOME=self.home,
                   XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        if getattr(self, "bus", None):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def _start(self, name, argv, env=None, **kw):
        log = open(os.path.join(self.root, f"{name}.log"), "ab")
        p = subprocess.Popen(argv, env=env or self.environment(), stdin=subprocess.DEVNULL,
                             stdout=kw.pop("stdout", log), stderr=log,
                             start_new_session=True, preexec_fn=_die_with_parent, **kw)
        self._started.append((name, p))
        return p

    def _start_x(self, size):
        self.xauthority = os.path.join(self.root, "Xauthority")
        open(self.xauthority, "w").close()
        read, write = os.pipe()
        xvfb = self._start("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0",
                                    f"{size}x24", "-nolisten", "tcp", "-auth", self.xauthority],
                           env=dict(os.environ), pass_fds=(write,))
        os.close(write)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip().isdigit():
            raise StepFailed(f"Xvfb gave no display number (exit {xvfb.poll()})")
        self.display = ":" + number.decode().strip()
        subprocess.run(["xauth", "-f", self.xauthority, "add", self.display, ".",
                        secrets.token_hex(16)], check=True, env=self.environment())

    def _start_buses(self):
        self.bus = None
        daemon = self._start("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                             "--print-address=1",
                                             f"--address=unix:dir={self.root}"],
                             stdout=subprocess.PIPE)
        self.bus = daemon.stdout.readline().decode().strip()
        daemon.stdout.close()
        if not self.bus:
            raise StepFailed(f"the D-Bus session bus gave no address (exit {daemon.poll()})")
        self._start("at-spi-bus-launcher",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def _openbox_rc(self):
        # Focus follows new windows unless they ask not to be activated; no desktop menus.
        path = os.path.join(self.root, "openbox-rc.xml")
        with open(path, "w") as f:
            f.write('<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">'
                    "<focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>"
                    "<placement><policy>Smart</policy></placement>"
                    "<desktops><number>1</number></desktops>"
                    '<keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>'
                    "</openbox_config>\n")
        return path

    def _tray_owned(self):
        out = subprocess.run(["xdotool", "search", "--classname", "trayer"],
                             env=self.environment(), capture_output=True, text=True)
        return out.returncode == 0 and out.stdout.strip()

    # --- the program ------------------------------------------------------------------------

    def start_program(self, bundle, *args, name="program"):
        exe = os.path.join(bundle, "Contents", "MacOS", "Flipwright")
        env = self.environment()
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        log_path = os.path.join(self.root, f"{name}-{len(self._programs)}.log")
        log = open(log_path, "ab")
        p = subprocess.Popen([exe, *args], env=env, stdin=subprocess.DEVNULL, stdout=log,
                             stderr=log, start_new_session=True, cwd=self.home,
                             preexec_fn=_die_with_parent)
        program = Program(p, log_path, exe)
        self._programs.append(program)
        return program

    def processes_of(self, executable):
        """Pids whose /proc/PID/exe is `executable` (the deleted marker aside)."""
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit() and pid_alive(int(entry)):
                exe = exe_of(int(entry))
                if exe and exe.removesuffix(" (deleted)") == executable:
                    found.append(int(entry))
        return sorted(found)

    def adopt(self, pid, executable):
        """A copy started by the program itself (a relaunch), ended with the rest."""
        program = Program(_Foreign(pid), None, executable)
        self._programs.append(program)
        return program

    # --- keys, clicks and the accessibility tree ---------------------------------------------

    def xdotool(self, *args):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.environment(),
                             capture_output=True, text=True, timeout=20)
        return out.stdout.strip() if out.returncode == 0 else ""

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def click(self, node):
        """A real mouse click in the middle of an accessible object, where it shows on screen."""
        component = node.queryComponent()
        x, y = component.getPosition(0)  # screen coordinates
        w, h = component.getSize()
        self.xdotool("mousemove", x + w // 2, y + h // 2, "click", 1)

    def active_window_name(self):
        window = self.xdotool("getactivewindow")
        return self.xdotool("getwindowname", window) if window else ""

    def windows_of(self, pid):
        return [int(w) for w in self.xdotool("search", "--all", "--pid", pid).split()]

    def atspi(self):
        if self._atspi is None:
            # The library finds the buses through these when it is first used.
            for k, v in self.environment().items():
                if k in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"):
                    os.environ[k] = v
            import pyatspi  # noqa: E402  (needs the private buses above)
            self._atspi = pyatspi
        return self._atspi

    def application(self, pid):
        """The accessible application of process `pid`."""
        desktop = self.atspi().Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    def follow_popups(self):
        """Starts noting popup menus as they show. Qt leaves them out of the tree of top-level
        windows, so they are known only from their "showing" event."""
        if self._popups is None:
            self._popups = []

            def on_showing(event):
                if event.detail1 and role_of(event.source) == "popup menu":
                    self._popups.append(event.source)
            self.atspi().Registry.registerEventListener(on_showing,
                                                        "object:state-changed:showing")
            self._on_showing = on_showing

    def pump(self):
        """Delivers the accessibility events that have arrived."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def shown_popup(self, pid):
        """The popup menu of process `pid` that showed last and still shows, if any."""
        self.follow_popups()
        self.pump()
        for menu in reversed(self._popups):
            try:
                if menu.get_process_id() == pid and showing(menu):
                    return menu
            except Exception:
                continue
        return None

    # --- pictures ---------------------------------------------------------------------------

    def x(self):
        """Our own connection to the display, through python3-xlib."""
        if self._xlib is None:
            from Xlib import display  # python3-xlib; reads XAUTHORITY from the environment
            os.environ["XAUTHORITY"] = self.xauthority
            self._xlib = display.Display(self.display)
        return self._xlib

    def frame_of(self, window):
        """Where X window `window` shows, with the frame the window manager put round it:
        (x, y, width, height) on the screen."""
        x = self.x()
        root = x.screen().root
        node = x.create_resource_object("window", int(window))
        while True:
            parent = node.query_tree().parent
            if parent.id == root.id:
                break
            node = parent
        g = node.get_geometry()
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width)

    def picture(self, path, areas=(), margin=16):
        """Saves as PNG at `path` what the screen shows: all of it, or the smallest rectangle
        round `areas` (each an (x, y, width, height) or an X window, taken with its frame) and
        `margin` pixels more on every side. Returns the rectangle saved."""
        from Xlib import X
        x = self.x()
        screen = x.screen()
        width, height = screen.width_in_pixels, screen.height_in_pixels
        left, top, right, bottom = 0, 0, width, height
        if areas:
            rects = [a if isinstance(a, tuple) else self.frame_of(a) for a in areas]
            left = max(0, min(r[0] for r in rects) - margin)
            top = max(0, min(r[1] for r in rects) - margin)
            right = min(width, max(r[0] + r[2] for r in rects) + margin)
            bottom = min(height, max(r[1] + r[3] for r in rects) + margin)
        w, h = right - left, bottom - top
        bits = {f.depth: f.bits_per_pixel for f in x.display.info.pixmap_formats}
        if bits.get(screen.root_depth) != 32 or x.display.info.image_byte_order != X.LSBFirst:
            raise StepFailed(f"cannot read a {screen.root_depth}-bit screen of "
                             f"{bits.get(screen.root_depth)} bits a pixel")
        data = screen.root.get_image(left, top, w, h, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]  # from B G R x
        if len({bytes(rgb[i:i + 3]) for i in range(0, len(rgb), 3 * 97)}) < 3:
            raise StepFailed(f"the screen at {(left, top, w, h)} shows one colour: not drawn yet")
        write_png(path, w, h, rgb)
        return (left, top, w, h)

    def close(self):
        if self._xlib is not None:
            self._xlib.close()
            self._xlib = None
        for program in reversed(self._programs):
            end_process(program.process)
        self._programs.clear()
        for _, p in reversed(self._started):
            end_process(p)
        self._started.clear()
        shutil.rmtree(self.root, ignore_errors=True)


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG of `rgb` (rows top to bottom, no padding)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 3
    rows = b"".join(b"\0" + bytes(rgb[i:i + stride]) for i in range(0, height * stride, stride))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


class _Foreign:
    """A process this suite did not start itself but must end: a relaunched copy. It runs in
    its own session, which the relaunch gave it."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if not pid_alive(self.pid):
            self.returncode = 0
        return self.returncode

    def wait(self, timeout=None):
        wait_for(f"pid {self.pid} ends", lambda: not pid_alive(self.pid), timeout or 10)
        return 0

    def send_signal(self, sig):
        try:
            os.kill(self.pid, sig)
        except ProcessLookupError:
            pass


def end_process(p):
    """Ends a started process and everything in its process group: politely, then firmly. A
    process this suite started leads its own group (its pid is the group's id), so the group
    holds only what it started in turn, such as a relaunch shell."""
    group = None if isinstance(p, _Foreign) else p.pid
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if group is not None:
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                group = None
        if group is None and p.poll() is None:
            p.send_signal(sig)
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            if p.poll() is not None and (group is None or not _group_alive(group)):
                return
            time.sleep(0.05)


def _group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return False


# --- accessible objects ----------------------------------------------------------------------

def role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def name_of(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def walk(node, depth=0, limit=40):
    if node is None or depth > limit:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, limit)


def find_all(root, role=None, name=None, contains=None):
    out = []
    for node in walk(root):
        if role is not None and role_of(node) != role:
            continue
        n = name_of(node)
        if name is not None and n != name:
            continue
        if contains is not None and contains not in n:
            continue
        out.append(node)
    return out


def find(root, role=None, name=None, contains=None):
    found = find_all(root, role, name, contains)
    return found[0] if found else None


def showing(node):
    try:
        return node.getState().contains(_pyatspi().STATE_SHOWING)
    except Exception:
        return False


def expanded(node):
    try:
        return node.getState().contains(_pyatspi().STATE_EXPANDED)
    except Exception:
        return False


def checked(node):
    try:
        return node.getState().contains(_pyatspi().STATE_CHECKED)
    except Exception:
        return False


def press(node, action=None):
    """Runs the node's accessible action: the first one, or the one called `action`."""
    actions = node.queryAction()
    for i in range(actions.nActions):
        if action is None or actions.getName(i) == action:
            return actions.doAction(i)
    names = [actions.getName(i) for i in range(actions.nActions)]
    raise StepFailed(f"{role_of(node)} {name_of(node)!r} has no action {action!r}: {names}")


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return name_of(node)


def describe(root, limit=200):
    """The tree under `root`, one line a node, for failure messages."""
    lines = []
    for node in walk(root):
        lines.append(f"{role_of(node)} {name_of(node)!r}")
        if len(lines) >= limit:
            lines.append("…")
            break
    return "\n".join(lines)


# --- driving the program's windows -----------------------------------------------------------

SETUP = "Welcome to Flipwright"
SESSION = "Flipwright stand-in session"
SETTINGS = "Flipwright"  # the settings window is titled with the product name


class Driver:
    """Finds and works the windows, controls and menu of the copy in `program` on `desktop`."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.program = None

    def app(self, program=None, timeout=10):
        program = program or self.program
        return wait_for(f"pid {program.pid} on the accessibility bus",
                        lambda: self.desktop.application(program.pid), timeout)

    def window(self, title, program=None, timeout=10):
        """The accessible top-level window called `title`, once it shows."""
        app = self.app(program)

        def probe():
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if name_of(w) == title and showing(w):
                    return w
            return None
        try:
            return wait_for(f"the window {title!r}", probe, timeout)
        except StepFailed as e:
            names = [name_of(app.getChildAtIndex(i)) for i in range(app.childCount)]
            raise StepFailed(f"{e}; windows now: {names}")

    def control(self, root, role, name, timeout=5):
        try:
            return wait_for(f"{role} {name!r}", lambda: find(root, role, name), timeout)
        except StepFailed as e:
            raise StepFailed(f"{e}\nin:\n{describe(root, 80)}")

    def choose(self, combo, index, label):
        """Chooses entry `index` of combo box `combo` as a person would: a click opens the list,
        the keyboard picks from it."""
        self.desktop.click(combo)
        wait_for(f"the list of {name_of(combo)!r} open", lambda: expanded(combo), 3)
        self.desktop.key("Home", *["Down"] * index, "Return")
        wait_for(f"{label!r} chosen", lambda: name_of(combo) == label, 3)

    def press(self, root, role, name):
        press(self.control(root, role, name))

    def wait_log(self, program, text, timeout=5):
        return wait_for(f"{text!r} in the log of pid {program.pid}",
                        lambda: text in program.log(), timeout)

    def running_copies(self, executable):
        return self.desktop.processes_of(executable)

    def relaunched_copies(self, executable, timeout=8):
        """The processes running `executable` once there is one, each adopted so that it ends
        with the rest (also when the wait fails); the walk then drives the last of them."""
        adopted = []
        try:
            pids = wait_for("a new process running the copy",
                            lambda: self.running_copies(executable), timeout)
        finally:
            for pid in self.running_copies(executable):
                adopted.append(self.desktop.adopt(pid, executable))
        if adopted:
            self.program = adopted[-1]
        return pids

    def tray_icon(self, program=None):
        """The X window of the tray item: the small one called by the product name (the
        settings window has that title too)."""
        d = self.desktop
        for w in d.windows_of((program or self.program).pid):
            if d.xdotool("getwindowname", w) != "Flipwright":
                continue
            shape = dict(line.split("=", 1)
                         for line in d.xdotool("getwindowgeometry", "--shell", w).splitlines())
            if int(shape.get("WIDTH", 999)) <= 64 and int(shape.get("HEIGHT", 999)) <= 64:
                return w
        return None

    def window_id(self, program, title):
        for w in self.desktop.windows_of(program.pid):
            if self.desktop.xdotool("getwindowname", w) == title:
                return w
        return None

    def open_menu(self):
        """Clicks the tray item and returns the menu that opens."""
        d = self.desktop
        d.follow_popups()
        icon = wait_for("the tray item's window", self.tray_icon, 10)
        # A click right after a menu closed can be taken for the closing one: click again then.
        for attempt in range(3):
            d.xdotool("mousemove", "--window", icon, 11, 13, "click", 1)
            try:
                return wait_for("the menu under the tray item",
                                lambda: d.shown_popup(self.program.pid), 2)
            except StepFailed:
                if attempt == 2:
                    raise

    def menu_status(self, menu):
        items = [n for n in find_all(menu) if role_of(n).endswith("menu item") and name_of(n)]
        names = [name_of(n) for n in items]
        if len(names) < 3:
            raise StepFailed(f"menu items: {names}")
        return names[1]  # after "Open Flipwright…"

    def close_menu(self):
        d = self.desktop
        d.key("Escape")
        wait_for("the menu closes", lambda: d.shown_popup(self.program.pid) is None, 3)

    def live_row(self, settings):
        """The texts of the settings window's live row: title and detail, read as shown."""
        labels = [name_of(n) for n in find_all(settings, role="label")]
        try:
            i = labels.index("Right now")
        except ValueError:
            raise StepFailed(f"no 'Right now' row in {labels}")
        return labels[i + 1:i + 3]


def _pyatspi():
    import pyatspi
    return pyatspi


__all__ = ["Desktop", "Program", "Driver", "StepFailed", "StepTimeout", "time_limit", "wait_for",
           "pid_alive", "exe_of", "parse_exec", "read_desktop_entry", "find", "find_all", "press",
           "showing", "checked", "text_of", "describe", "role_of", "name_of", "write_png",
           "SETUP", "SESSION", "SETTINGS"]
