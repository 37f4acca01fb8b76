#!/usr/bin/env bash
# The built program with no display to show on: one line that says so, exit 1, no abort inside
# Qt. Once with nothing set, once with DISPLAY naming a server that is not there, and once with a
# list of platforms where every entry fails: the last one tried gives the reason.
set -u
exe=$1/Contents/MacOS/Flipwright
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
fail() { echo "FAIL: $*"; exit 1; }

n=200
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done

check() {
    local what=$1 reason=$2
    shift 2
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$tmp" XDG_RUNTIME_DIR="$tmp/run" "$@" \
        timeout 10 "$exe" --standin-session >"$tmp/out" 2>"$tmp/err"
    local status=$?
    [[ $status == 1 ]] || fail "$what: exit $status, not 1: $(cat "$tmp/err")"
    [[ $(wc -l <"$tmp/err") == 1 ]] || fail "$what: not one line: $(cat "$tmp/err")"
    grep -q '^Flipwright: no display' "$tmp/err" || fail "$what: $(cat "$tmp/err")"
    grep -qF "($reason)" "$tmp/err" || fail "$what: not because $reason: $(cat "$tmp/err")"
    [[ ! -s "$tmp/out" ]] || fail "$what: printed to standard output: $(cat "$tmp/out")"
}

check "no DISPLAY" "DISPLAY and WAYLAND_DISPLAY are not set" env -u DISPLAY
check "DISPLAY=:$n with no server" "the X display :$n does not answer" env DISPLAY=":$n"
check "wayland;xcb with no server" "the X display :$n does not answer" \
    env DISPLAY=":$n" QT_QPA_PLATFORM="wayland;xcb"
echo "ok"
