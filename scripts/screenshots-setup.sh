#!/usr/bin/env bash
# Renders every card of the setup window, light and dark, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target setup_screenshots
QT_QPA_PLATFORM=offscreen ./build/dev/setup_screenshots docs/screenshots
