#!/usr/bin/env bash
# Draws the pictures of docs/screenshots/ with the picture tool (tools/screenshots):
#   bash scripts/screenshots.sh [NAME...]
# A NAME is a set (menu, session, settings, setup) or one picture; none means every picture.
# The menu and the session window are pictured on a virtual display (Xvfb) whose tray (trayer)
# hosts the menu-bar item; the views need no display. A new picture adds itself to the tool.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset=${FLIPWRIGHT_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target flipwright_screenshots -j 6 >/dev/null
tool="$PWD/build/$preset/tools/screenshots/flipwright_screenshots"
# FLIPWRIGHT_SCREENSHOT_DIR draws them elsewhere, to compare with the ones in the tree.
out=${FLIPWRIGHT_SCREENSHOT_DIR:-$PWD/docs/screenshots}
mkdir -p "$out"

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

if "$tool" --list "$@" | grep -q ' display$'; then
    # A display number the server picks itself and tells once it listens; tall enough for the
    # whole session window, which scrolls on a shorter screen. -noreset, so that a client that
    # leaves does not make the server start afresh and turn away the next.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
    [[ -s "$tmp/display" ]] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$tmp/display")
    trayer --edge top --align right --widthtype request --height 28 --transparent false \
        --tint 0xececec --SetDockType true --expand true >/dev/null 2>&1 &
    pids+=($!)
    # Until the tray owns its selection, an icon would find no tray to dock in.
    /usr/bin/python3 - <<'PY'
import time
from Xlib import display
d = display.Display()
tray = d.intern_atom("_NET_SYSTEM_TRAY_S0")
for _ in range(200):
    if d.get_selection_owner(tray) != 0:
        break
    time.sleep(0.05)
else:
    raise SystemExit("screenshots: trayer did not take the tray")
PY
fi

# As a new user: nothing of this account's own configuration reaches the pictures.
mkdir -m 700 "$tmp/run"
HOME=$tmp XDG_CONFIG_HOME=$tmp/.config XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=xcb \
    "$tool" "$out" "$@" 2> >(grep -v '^qt\.\|propagateSizeHints' >&2)
