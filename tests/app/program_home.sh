# Sourced by the real-process tests: a private home and runtime folder for the program's copies,
# cleared away with every copy still running when the test ends. Sets tmp, exe and dir (where the
# copies keep their records and sockets).
tmp=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=offscreen
exe=Contents/MacOS/Flipwright
dir=$tmp/.local/state/flipwright/instances
