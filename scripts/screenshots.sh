#!/usr/bin/env bash
# Pictures of the program for docs/screenshots/, taken on a virtual display (Xvfb) whose tray
# (trayer) hosts the menu-bar item. Each picture is one `shot` line below: the program runs with
# `--screenshot STEP FILE`, shows what the step pictures, saves it and quits. A new surface adds
# its step to app/Screenshots.cpp and its line here. Every shot starts as a new user.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset=${FLIPWRIGHT_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target Flipwright -j "$(nproc)" >/dev/null
exe="$PWD/build/$preset/Flipwright.app/Contents/MacOS/Flipwright"
out="$PWD/docs/screenshots"
mkdir -p "$out"

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display number nobody uses.
n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
trayer --edge top --align right --widthtype request --height 28 --transparent false \
    --tint 0xececec --SetDockType true --expand true >/dev/null 2>&1 &
pids+=($!)
sleep 1

shot() {
    local step=$1 file=$2 home
    home=$(mktemp -d "$tmp/home.XXXX")
    mkdir -m 700 "$home/run"
    if HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
        timeout 30 "$exe" --screenshot "$step" "$out/$file" 2>"$home/log"; then
        echo "$out/$file"
    else
        echo "no $file: $(grep -v '^qt\.' "$home/log" | tail -1)" >&2
        return 1
    fi
}

shot menu menu.png
shot menu-after-scroll menu-after-scroll.png
shot session standin-session.png
