#!/usr/bin/env bash
# Renders the settings window's states, light and dark, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target settings_screenshots
QT_QPA_PLATFORM=offscreen ./build/dev/settings/settings_screenshots docs/screenshots
