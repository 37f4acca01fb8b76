#!/usr/bin/env bash
# Two real processes: a second start of the same bundle hands over to the running copy (which
# answers only after handling the reopen) and ends with 0; a copy of the bundle at another path
# runs beside it; the running copy quits on request from another one.
set -u
bundle=$1
send=$2
tmp=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=offscreen
exe=Contents/MacOS/Flipwright
fail() { echo "FAIL: $*"; exit 1; }

"$bundle/$exe" 2>"$tmp/first.log" &
first=$!
for _ in $(seq 100); do
    [[ -e "$tmp/run/flipwright/$first.instance" ]] && break
    sleep 0.05
done
[[ -e "$tmp/run/flipwright/$first.instance" ]] || fail "first copy did not register"

timeout 10 "$bundle/$exe" --settings 2>"$tmp/second.log"
status=$?
[[ $status == 0 ]] || fail "second start ended with $status: $(cat "$tmp/second.log")"
[[ ! -s "$tmp/second.log" ]] || fail "second start was not quiet: $(cat "$tmp/second.log")"
kill -0 "$first" 2>/dev/null || fail "first copy is gone"

cp -r "$bundle" "$tmp/Elsewhere.app"
"$tmp/Elsewhere.app/$exe" 2>/dev/null &
other=$!
sleep 1
kill -0 "$other" 2>/dev/null || fail "the copy at another path did not keep running"
grep -q "bundlePath=$tmp/Elsewhere.app" "$tmp/run/flipwright/$other.instance" ||
    fail "the other copy's record does not name its bundle"

# A quit request over the first copy's socket ends it in order, with 0; nonsense is refused.
"$send" "$tmp/run/flipwright/$first.socket" launch >/dev/null && fail "an unknown request was answered"
"$send" "$tmp/run/flipwright/$first.socket" quit >/dev/null || fail "quit request not answered"
wait "$first"
status=$?
[[ $status == 0 ]] || fail "first copy ended with $status after quit"
[[ ! -e "$tmp/run/flipwright/$first.instance" ]] || fail "first copy left its record"
echo "ok"
