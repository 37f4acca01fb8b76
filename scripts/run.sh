#!/usr/bin/env bash
# Installs what is missing, builds the program and starts Flipwright with the stand-in session
# window, which acts as this machine's trackpad, mice and macOS settings. Needs a desktop
# session (DISPLAY or WAYLAND_DISPLAY); scripts/screenshots.sh shows the program without one.
# FLIPWRIGHT_PRESET=dev builds the debug preset instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

preset=${FLIPWRIGHT_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target Flipwright -j "$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display to show Flipwright on (DISPLAY is not set); run bash scripts/screenshots.sh to see its menu and windows as pictures in docs/screenshots/." >&2
    exit 1
fi

exec "build/$preset/Flipwright.app/Contents/MacOS/Flipwright" --standin-session "$@"
