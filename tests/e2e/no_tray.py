"""With no tray host the program says in one line how to reach its settings and how it ends,
the settings stay reachable, and Ctrl+C or SIGTERM end it cleanly.

Usage: /usr/bin/python3 no_tray.py BUNDLE
"""

import os
import signal
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path[:0] = [os.path.join(ROOT, "tools"), os.path.join(ROOT, "scripts")]
from desktop import Desktop, StepFailed, name_of, showing, wait_for  # noqa: E402
from flipwright_ui import DESKTOP_PREFIX, SETTINGS, launch  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    bundle = os.path.abspath(sys.argv[1])
    desktop = Desktop(tray=False, prefix=DESKTOP_PREFIX)
    failed = []
    try:
        for sig in (signal.SIGINT, signal.SIGTERM):
            what = signal.Signals(sig).name
            try:
                program = launch(desktop, bundle)
                line = wait_for("the no-tray line", lambda: next(
                    (l for l in program.log().splitlines() if "no system tray" in l), None), 10)
                for part in ("--settings", "Ctrl+C", "SIGTERM"):
                    if part not in line:
                        raise StepFailed(f"the line does not say {part!r}: {line!r}")
                second = launch(desktop, bundle, "--settings")
                if second.wait(10) != 0:
                    raise StepFailed(f"--settings start ended with {second.process.returncode}")

                def settings_shown():
                    app = desktop.accessibility.application(program.pid)
                    return app and any(name_of(app.getChildAtIndex(i)) == SETTINGS and
                                       showing(app.getChildAtIndex(i))
                                       for i in range(app.childCount))
                wait_for("the settings window in the running copy", settings_shown, 10)
                program.process.send_signal(sig)
                status = program.wait(10)
                if status != 0:
                    raise StepFailed(f"{what} ended it with {status}: {program.log()}")
                print(f"PASS no tray, settings reachable, {what} ends it cleanly", flush=True)
            except Exception as e:
                failed.append(what)
                print(f"FAIL no tray, {what}: {e}", flush=True)
    finally:
        desktop.close()
    print(f"{2 - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
