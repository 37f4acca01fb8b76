#!/usr/bin/env bash
# Real processes of the built bundle: a second start of the same bundle hands over to the running
# copy (which answers only once it has handled the reopen) and ends quietly with 0; a copy of the
# bundle at another path is a separate instance and takes over; a quit request ends a copy in order.
set -u
bundle=$1
send=$2
source "$(dirname "$0")/program_home.sh"
fail() { echo "FAIL: $*"; exit 1; }

"$bundle/$exe" 2>"$tmp/first.log" &
first=$!
registered "$first" || fail "first copy did not register"

timeout 10 "$bundle/$exe" --settings 2>"$tmp/second.log"
status=$?
[[ $status == 0 ]] || fail "second start ended with $status: $(cat "$tmp/second.log")"
[[ ! -s "$tmp/second.log" ]] || fail "second start was not quiet: $(cat "$tmp/second.log")"
kill -0 "$first" 2>/dev/null || fail "first copy is gone after the reopen"

"$send" "$dir/$first.socket" launch >/dev/null && fail "an unknown request was answered"
kill -0 "$first" 2>/dev/null || fail "first copy is gone after a refused request"

# The copy elsewhere runs as its own instance and asks the first one to quit. It lies under a
# folder whose name is not UTF-8 text, which its record keeps byte for byte.
elsewhere="$tmp/caf"$'\xe9'"/Elsewhere.app"
mkdir "$tmp/caf"$'\xe9'
cp -r "$bundle" "$elsewhere"
"$elsewhere/$exe" 2>/dev/null &
other=$!
registered "$other" || fail "the copy at another path did not register"
LC_ALL=C grep -aqxF "bundlePath=$elsewhere" "$dir/$other.instance" ||
    fail "the other copy's record does not name its bundle: $(cat -v "$dir/$other.instance")"
LC_ALL=C grep -aqx "bundleIdentifier=..*" "$dir/$other.instance" ||
    fail "the other copy's record has no bundle identifier: $(cat -v "$dir/$other.instance")"
wait "$first"
status=$?
[[ $status == 0 ]] || fail "first copy ended with $status after the takeover"
[[ ! -e "$dir/$first.instance" ]] || fail "first copy left its record"
kill -0 "$other" 2>/dev/null || fail "the copy at another path did not keep running"

# Another user may not ask it to quit, even with the private folder opened up to reach the
# socket: the copy checks every peer's user. Needs root to act as that user.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    chmod 711 "$tmp" "$tmp/run" "$dir"
    chmod 777 "$dir/$other.socket"
    setpriv --reuid=65534 --regid=65534 --clear-groups "$send" "$dir/$other.socket" quit \
        >/dev/null 2>&1 && fail "another user's quit request was answered"
    sleep 0.5
    kill -0 "$other" 2>/dev/null || fail "another user's quit request ended the copy"
    chmod 700 "$tmp" "$tmp/run" "$dir"
else
    echo "skipped the other-user check (needs root)"
fi

"$send" "$dir/$other.socket" quit >/dev/null || fail "quit request not answered"
wait "$other"
status=$?
[[ $status == 0 ]] || fail "the other copy ended with $status after quit"
echo "ok"
