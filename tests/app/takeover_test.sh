#!/usr/bin/env bash
# Two copies of the program at different paths, released together through one barrier, ask each
# other to quit: every time exactly one of them stays, and it still answers requests.
set -u
bundle=$1
send=$2
rounds=${3:-30}
source "$(dirname "$0")/program_home.sh"
fail() { echo "FAIL (round $round): $*"; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }
cp -r "$bundle" "$tmp/A.app"
cp -r "$bundle" "$tmp/B.app"
mkfifo "$tmp/barrier"

for round in $(seq "$rounds"); do
    # Both wait on one pipe; a single write lets them go at the same moment.
    exec 5<>"$tmp/barrier"
    (read -r -u 5 _ && exec 5>&- && exec "$tmp/A.app/$exe") 2>/dev/null &
    a=$!
    (read -r -u 5 _ && exec 5>&- && exec "$tmp/B.app/$exe") 2>/dev/null &
    b=$!
    sleep 0.05
    printf 'go\ngo\n' >&5
    exec 5>&-

    for _ in $(seq 200); do
        alive "$a" && alive "$b" || break
        sleep 0.05
    done
    if alive "$a"; then survivor=$a loser=$b; else survivor=$b loser=$a; fi
    alive "$loser" && fail "both copies still run"
    wait "$loser"
    status=$?
    [[ $status == 0 ]] || fail "the copy that quit ended with $status"
    alive "$survivor" || fail "neither copy survived"
    "$send" "$dir/$survivor.socket" reopen >/dev/null || fail "the survivor does not answer"
    alive "$survivor" || fail "the survivor quit after all"
    "$send" "$dir/$survivor.socket" quit >/dev/null || fail "the survivor refused to quit"
    wait "$survivor"
done
echo "ok: $rounds rounds, one survivor each"
