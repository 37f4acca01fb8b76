#!/usr/bin/env bash
# The newer of two copies is the one that claimed its place later, whatever the clocks say: a
# copy whose process was made first but that started the program last (a shell that execs it
# later) stays, and so does the later copy when the earlier one runs in another time namespace.
set -u
bundle=$1
send=$2
source "$(dirname "$0")/program_home.sh"
fail() { echo "FAIL ($case): $*"; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }
# Waits until only the copy with pid $1 is left of $1 and $2; fails otherwise.
only_left() {
    for _ in $(seq 200); do
        alive "$2" || break
        sleep 0.05
    done
    alive "$2" && fail "both copies still run"
    alive "$1" || fail "the newer copy quit"
    registered "$1" || fail "the newer copy has no record"
    "$send" "$dir/$1.socket" quit >/dev/null || fail "the newer copy does not answer"
}
cp -r "$bundle" "$tmp/A.app"
cp -r "$bundle" "$tmp/B.app"

case="a process made first that starts the program last"
mkfifo "$tmp/go"
bash -c 'read -r _ <"$0"; exec "$1"' "$tmp/go" "$tmp/A.app/$exe" 2>/dev/null &
late=$!
"$tmp/B.app/$exe" 2>/dev/null &
early=$!
registered "$early" || fail "the copy started first did not register"
echo go >"$tmp/go"
only_left "$late" "$early"
wait "$late"

case="a copy in another time namespace"
if [[ $(id -u) == 0 ]] && unshare -T --boottime 100000 true 2>/dev/null; then
    unshare -T --boottime 100000 "$tmp/A.app/$exe" 2>/dev/null &
    for _ in $(seq 200); do
        shifted=$(grep -l "bundlePath=$tmp/A.app" "$dir"/*.instance 2>/dev/null | head -1)
        [[ -n $shifted ]] && break
        sleep 0.05
    done
    [[ -n $shifted ]] || fail "the copy in the other namespace did not register"
    shifted=$(basename "$shifted" .instance)
    "$tmp/B.app/$exe" 2>/dev/null &
    later=$!
    only_left "$later" "$shifted"
    wait "$later"
else
    echo "skipped: $case (needs root and time namespaces)"
fi
echo "ok"
