#!/usr/bin/env bash
# Installs what is missing, builds the program and starts Flipwright with the stand-in session
# window, which acts as this machine's trackpad, mice and macOS settings. Without a desktop
# session (no DISPLAY or WAYLAND_DISPLAY), or with FLIPWRIGHT_TOUR=1, it runs the guided tour
# instead (scripts/tour.py): the first run walked on a private virtual display, a picture a step
# in docs/screenshots/tour/ (FLIPWRIGHT_TOUR_DIR elsewhere).
# FLIPWRIGHT_PRESET=dev builds the debug preset instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

preset=${FLIPWRIGHT_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target Flipwright -j "$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display to show Flipwright on (DISPLAY is not set); running the guided tour instead."
    exec /usr/bin/python3 scripts/tour.py "build/$preset/Flipwright.app"
elif [[ "${FLIPWRIGHT_TOUR:-}" == 1 ]]; then
    exec /usr/bin/python3 scripts/tour.py "build/$preset/Flipwright.app"
fi

exec "build/$preset/Flipwright.app/Contents/MacOS/Flipwright" --standin-session "$@"
