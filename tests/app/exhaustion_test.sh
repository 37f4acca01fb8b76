#!/usr/bin/env bash
# A copy limited to 1024 descriptors while another process of the user holds 1,100 connections
# to its socket, each with half a request line: a second start of the bundle still reaches it,
# the held connections are all closed in the end, and the copy still answers and quits in order.
set -u
bundle=$1
send=$2
hold=$3
source "$(dirname "$0")/program_home.sh"
fail() { echo "FAIL: $*"; exit 1; }

(ulimit -n 1024 && exec "$bundle/$exe") 2>"$tmp/first.log" &
first=$!
registered "$first" || fail "the copy did not register"

"$hold" "$dir/$first.socket" 1100 30 >"$tmp/hold.out" &
holder=$!
for _ in $(seq 400); do
    grep -q '^held' "$tmp/hold.out" && break
    sleep 0.05
done
grep -q '^held 1100$' "$tmp/hold.out" || fail "the copy stopped taking connections: $(cat "$tmp/hold.out")"

timeout 20 "$bundle/$exe" 2>"$tmp/second.log"
status=$?
[[ $status == 0 ]] || fail "the second start ended with $status: $(cat "$tmp/second.log")"

wait "$holder"
grep -q '^closed 1100$' "$tmp/hold.out" || fail "half-sent connections stay open: $(cat "$tmp/hold.out")"
kill -0 "$first" 2>/dev/null || fail "the copy is gone"
"$send" "$dir/$first.socket" quit >/dev/null || fail "the copy does not answer after the attack"
wait "$first"
status=$?
[[ $status == 0 ]] || fail "the copy ended with $status"
echo "ok"
