#!/usr/bin/env bash
# Start-up, memory and idle cost of Flipwright beside a bare Qt tray program (bench/baretray):
# builds the release preset, then starts both in turn on a private display with trayer and prints
# the medians, the ratios and the goals (scripts/bench_startup.py). A benchmark, not a test: the
# exit status says whether every goal was met.
#
#   scripts/bench-startup.sh [runs] [rows]
#       runs: starts of each row (default 15); rows: some of bare,first,setup (default all; the
#       bare program always runs)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-15}"
rows="${2:-bare,first,setup}"

cmake --preset release >/dev/null
cmake --build --preset release -j6 --target Flipwright bare_tray >/dev/null

for tool in strace Xvfb trayer openbox; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

# Debian's own interpreter, which sees python3-xlib and python3-pyatspi (tools/desktop/ uses them).
exec /usr/bin/python3 scripts/bench_startup.py build/release/Flipwright.app \
    build/release/bench/baretray/bare_tray "$runs" "$rows"
