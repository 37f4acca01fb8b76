"""Start-up, memory and idle cost of Flipwright beside a bare Qt tray program.

Usage: /usr/bin/python3 scripts/bench_startup.py BUNDLE BARE_TRAY [RUNS] [ROWS]

On one private display with a window manager and trayer (tools/desktop/), the bare program
and Flipwright in its two launch states are started in turn, RUNS times each (default 15):

  bare app      the bare tray program
  first launch  Flipwright from ~/Downloads of a fresh home: the setup window opens
  set up        Flipwright from ~/Applications of a home where access is granted and the setup
                questions are answered: only the tray icon shows

ROWS, comma-separated, picks some of bare, first and setup (default all); the bare program always
runs, as every ratio is taken to it.

Each start gets a fresh home and runtime folder. Per start: the time from just before exec until
the program's icon window is inside trayer's panel, and VmRSS 3 s after exec. The starts follow
one another, 3 s apart: on a virtual machine a start right after a long quiet spell can take twice
as long, for the bare program as much as for ours, which would measure the machine rather than
the program. The idle figures come from further starts, fewer of them, each left alone after its
3 s: the context switches of all its threads over 10 s, and then the system calls that strace sees
over another 10 s. Medians are printed with the ratios to the bare program and whether each goal
is met.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from desktop import Desktop, StepFailed, end_process, wait_for  # noqa: E402
from flipwright_ui import DESKTOP_PREFIX, executable  # noqa: E402

from Xlib import X  # noqa: E402

SETTLE = 3.0  # seconds from exec until memory is read and the idle windows start
IDLE = 10.0   # length of each idle window
IDLE_RUNS = 3  # starts of each row whose idle cost is measured
GOAL_RATIO = 1.2


class Tray:
    """Trayer's panel and the windows embedded in it, read over our own X connection."""

    def __init__(self, desktop):
        self.dpy = desktop.x()
        self.pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        self.clients_atom = self.dpy.intern_atom("_NET_CLIENT_LIST")
        self.root = self.dpy.screen().root
        self.panel = wait_for("trayer's panel window", self._find_panel, 10)

    def _find_panel(self):
        stack = [self.root]
        while stack:
            w = stack.pop()
            try:
                if w.get_wm_class() == ("panel", "trayer"):
                    return w
                stack.extend(w.query_tree().children)
            except Exception:  # a window going away while looked at
                continue
        return None

    def _pid(self, w):
        try:
            p = w.get_full_property(self.pid_atom, X.AnyPropertyType)
            return p.value[0] if p else None
        except Exception:
            return None

    def embeds(self, pid):
        stack = list(self.panel.query_tree().children)
        while stack:
            w = stack.pop()
            if self._pid(w) == pid:
                return True
            try:
                stack.extend(w.query_tree().children)
            except Exception:
                continue
        return False

    def managed_windows(self, pid):
        """The window manager's client windows of `pid`: the program's own windows."""
        p = self.root.get_full_property(self.clients_atom, X.AnyPropertyType)
        ids = p.value if p else []
        return [i for i in ids if self._pid(self.dpy.create_resource_object("window", i)) == pid]


def switches(pid):
    """Voluntary and involuntary context switches of every thread of `pid`, summed."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:  # a thread that ended meanwhile
            continue
    return total


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise StepFailed(f"pid {pid} has no VmRSS")


def syscalls(pid, seconds):
    """System calls of all threads of `pid` over `seconds`, as strace -c counts them."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as out:
        subprocess.run(["timeout", "-s", "INT", str(seconds), "strace", "-c", "-f", "-q",
                        "-o", out.name, "-p", str(pid)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = out.read()
    for line in text.splitlines():
        fields = line.split()
        # % time, seconds, usecs/call, calls, [errors,] "total"
        if len(fields) >= 5 and fields[-1] == "total":
            return int(fields[3]), text
    return 0, text


class Bench:
    def __init__(self, bundle, bare):
        self.bundle = os.path.abspath(bundle)
        self.bare = os.path.abspath(bare)
        self.desktop = Desktop(prefix=DESKTOP_PREFIX)
        self.tray = Tray(self.desktop)
        self.identifier = self._bundle_identifier()
        self.kept_strace = {}

    def _bundle_identifier(self):
        with open(os.path.join(self.bundle, "Contents", "Info.plist")) as f:
            m = re.search(r"<key>CFBundleIdentifier</key>\s*<string>([^<]+)</string>", f.read())
        if not m:
            raise StepFailed("the bundle's Info.plist names no identifier")
        return m.group(1)

    def _home(self, row):
        """A fresh home for one start, and the executable to start there."""
        root = tempfile.mkdtemp(prefix="bench-", dir=self.desktop.root)
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        if row == "bare":
            exe = self.bare
        else:
            folder = "Downloads" if row == "first" else "Applications"
            copy = os.path.join(home, folder, "Flipwright.app")
            shutil.copytree(self.bundle, copy, symlinks=True)
            exe = executable(copy)
        if row == "setup":
            # Access granted in the stand-in session's state file, the login question answered.
            config = os.path.join(home, ".config")
            session = os.path.join(config, "flipwright-standin")
            os.makedirs(session, mode=0o700)
            with open(os.path.join(session, "session.state"), "w") as f:
                f.write(f"accessibility={self.identifier} allowed\n")
            with open(os.path.join(config, f"{self.identifier}.conf"), "w") as f:
                f.write("[General]\nsetup.askedLogin=true\n")
        env = self.desktop.environment()  # the display, its authority and the buses
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                   QT_QPA_PLATFORM="xcb")
        return root, exe, env

    def run(self, row, idle):
        root, exe, env = self._home(row)
        log = open(os.path.join(root, "log"), "wb")
        started = time.monotonic()
        p = subprocess.Popen([exe], env=env, cwd=env["HOME"], stdin=subprocess.DEVNULL,
                             stdout=log, stderr=log, start_new_session=True)
        try:
            wait_for(f"{row}: icon in the tray", lambda: self.tray.embeds(p.pid), 20, 0.001)
            embedded = (time.monotonic() - started) * 1000
            time.sleep(max(0.0, started + SETTLE - time.monotonic()))
            if p.poll() is not None:
                raise StepFailed(f"{row}: the program ended ({p.returncode})")
            rss = rss_mb(p.pid)
            windows = len(self.tray.managed_windows(p.pid))
            if not idle:
                return dict(embed=embedded, rss=rss, windows=windows)
            before = switches(p.pid)
            time.sleep(IDLE)
            wakeups = switches(p.pid) - before
            calls, text = syscalls(p.pid, IDLE)
            if calls and row not in self.kept_strace:
                self.kept_strace[row] = text
            return dict(calls=calls, wakeups=wakeups, windows=windows)
        finally:
            end_process(p)
            log.close()
            shutil.rmtree(root, ignore_errors=True)

    def close(self):
        self.desktop.close()


ROWS = [("bare", "bare app"), ("first", "Flipwright, first launch"),
        ("setup", "Flipwright, set up")]
FIGURES = [("embed", "exec to icon embedded in the tray", "{:.0f} ms"),
           ("rss", "resident memory after 3 s", "{:.1f} MB"),
           ("calls", "syscalls in 10 s idle", "{:.0f}"),
           ("wakeups", "wake-ups in 10 s idle", "{:.0f}")]


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    wanted = set(sys.argv[4].split(",")) if len(sys.argv) > 4 else {row for row, _ in ROWS}
    unknown = wanted - {row for row, _ in ROWS}
    if unknown:
        print(f"no such rows: {', '.join(sorted(unknown))} (bare, first, setup)", file=sys.stderr)
        return 2
    rows = [(row, title) for row, title in ROWS if row == "bare" or row in wanted]
    bench = Bench(sys.argv[1], sys.argv[2])
    samples = {row: [] for row, _ in rows}
    idle_runs = min(runs, IDLE_RUNS)
    # Each phase: its name, its number of rounds, whether it measures idle cost, and one start's
    # figures as printed.
    phases = [("start", runs, False, lambda s: f"{s['embed']:.0f} ms {s['rss']:.1f} MB"),
              ("idle", idle_runs, True, lambda s: f"{s['wakeups']} wake-ups {s['calls']} calls")]
    try:
        for name, count, idle, describe in phases:
            for i in range(count):
                for row, _ in rows:
                    samples[row].append(bench.run(row, idle=idle))
                print(f"  {name} {i + 1}/{count}: " + ", ".join(
                    f"{row} {describe(samples[row][-1])}" for row, _ in rows), flush=True)
    finally:
        bench.close()

    med = {row: {k: statistics.median(s[k] for s in samples[row] if k in s) for k, _, _ in FIGURES}
           for row, _ in rows}
    base = med["bare"]

    def cell(row, key, fmt):
        text = fmt.format(med[row][key])
        if row != "bare" and key in ("embed", "rss") and base[key]:
            text += f" ({med[row][key] / base[key]:.2f}×)"
        return text

    print(f"\nMedians of {runs} starts each (idle: {idle_runs}), alternated on one display with "
          "trayer:\n")
    print("| figure | " + " | ".join(title for _, title in rows) + " |")
    print("|---|" + "---|" * len(rows))
    for key, title, fmt in FIGURES:
        print(f"| {title} | " + " | ".join(cell(row, key, fmt) for row, _ in rows) + " |")

    print("\nGoals:")
    met_all = True

    def goal(text, met):
        nonlocal met_all
        met_all &= met
        print(f"  {'met   ' if met else 'MISSED'} {text}")

    for row, title in rows[1:]:
        for key, what in (("embed", "start-up"), ("rss", "memory")):
            ratio = med[row][key] / base[key]
            goal(f"{title}: {what} {ratio:.2f}× the bare app (at most {GOAL_RATIO}×)",
                 ratio <= GOAL_RATIO)
    if "setup" in med:
        goal(f"Flipwright, set up: {med['setup']['wakeups']:.0f} wake-ups in 10 s idle (0)",
             med["setup"]["wakeups"] == 0)

    # The rows are what they say: the setup window on a first launch, no window once set up.
    first_windows = min((s["windows"] for s in samples.get("first", [])), default=1)
    setup_windows = max((s["windows"] for s in samples.get("setup", [])), default=0)
    if first_windows < 1 or setup_windows > 0:
        print(f"\nWARNING: windows shown: first launch {first_windows}, set up {setup_windows}")
        met_all = False
    for row, text in bench.kept_strace.items():
        print(f"\nstrace -c of one {row} start:\n{text}")
    return 0 if met_all else 1


if __name__ == "__main__":
    sys.exit(main())
