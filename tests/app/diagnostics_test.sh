#!/usr/bin/env bash
# Real processes of the built bundle: --diagnostics prints a report and changes nothing. With no
# copy running it prints the services' report, without a display, and claims no place. With a
# copy running on a display, the report is that copy's, asked over its socket: the command
# waits for a frozen copy only so long and says so; the copy goes on as it was, with no window
# more than before, and no other copy claims a place. Another user is never told the report.
set -u
bundle=$1
send=$2
source "$(dirname "$0")/program_home.sh"
fail() { echo "FAIL ($case): $*"; exit 1; }
# The command as a person runs it from a terminal or over ssh: no display at all.
diagnose() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$bundle/$exe" --diagnostics \
        >"$tmp/out" 2>"$tmp/err"
}
windows() { DISPLAY=:$display xdotool search --onlyvisible --all --pid "$1" 2>/dev/null | sort; }

case="no copy runs"
diagnose
status=$?
[[ $status == 0 ]] || fail "exit $status: $(cat "$tmp/err")"
[[ ! -s "$tmp/err" ]] || fail "complained: $(cat "$tmp/err")"
grep -qx "running copy: none" "$tmp/out" || fail "does not say that no copy runs: $(cat "$tmp/out")"
[[ ! -e "$dir/claims" ]] || fail "claimed a place among the copies"
compgen -G "$dir/*.instance" >/dev/null && fail "left a record"
# Only a copy that runs makes the folder of the copies' records: asking makes nothing.
[[ ! -e "$tmp/.local/state/flipwright" ]] || fail "made the runtime folder: $(ls -R "$tmp/.local")"

case="a copy runs"
# -noreset: else the server starts afresh whenever its last client leaves and turns away one
# connecting meanwhile, which on a busy machine was now and then the copy.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
for _ in $(seq 200); do
    [[ -s "$tmp/display" ]] && break
    sleep 0.05
done
display=$(cat "$tmp/display")
[[ -n $display ]] || fail "Xvfb did not start"
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$bundle/$exe" 2>"$tmp/copy.log" &
copy=$!
registered "$copy" || fail "the copy did not register: $(cat "$tmp/copy.log")"
# A first start shows its setup window; a reopen would bring the settings window beside it.
for _ in $(seq 200); do
    [[ -n $(windows "$copy") ]] && break
    sleep 0.05
done
before=$(windows "$copy")
[[ -n $before ]] || fail "the copy shows no window to compare with"
claims=$(cat "$dir/claims")

diagnose
status=$?
[[ $status == 0 ]] || fail "exit $status: $(cat "$tmp/err")"
[[ ! -s "$tmp/err" ]] || fail "complained: $(cat "$tmp/err")"
[[ -s "$tmp/out" ]] || fail "printed nothing"
grep -qx "running copy: none" "$tmp/out" && fail "the report is not the running copy's"
grep -qx "pid: $copy" "$tmp/out" || fail "the report does not name the copy's pid: $(cat "$tmp/out")"
# The same report as the copy's socket answers, after its "ok" line.
"$send" "$dir/$copy.socket" diagnostics >"$tmp/answer" || fail "the copy does not answer"
[[ $(sed -n 2p "$tmp/answer") == "$(head -1 "$tmp/out")" ]] ||
    fail "the report does not begin as the copy's answer: $(head -3 "$tmp/answer")"
kill -0 "$copy" 2>/dev/null || fail "the copy is gone"
[[ $(cat "$dir/claims") == "$claims" ]] || fail "another copy claimed a place"
[[ $(compgen -G "$dir/*.instance") == "$dir/$copy.instance" ]] || fail "records: $(ls "$dir")"
# The copy answered the request above on its main loop, after anything this one made it do.
[[ $(windows "$copy") == "$before" ]] || fail "windows before: $before; after: $(windows "$copy")"

case="a frozen copy"
kill -STOP "$copy"
# The signal is only sent by then; the copy could still answer before it stops.
for _ in $(seq 200); do
    [[ $(ps -o stat= -p "$copy") == T* ]] && break
    sleep 0.05
done
[[ $(ps -o stat= -p "$copy") == T* ]] || fail "the copy did not stop"
diagnose
status=$?
kill -CONT "$copy"
[[ $status == 1 ]] || fail "exit $status: $(cat "$tmp/err") (copy $(kill -0 "$copy" 2>/dev/null &&
    echo alive || echo gone); printed: $(head -2 "$tmp/out" | tr '\n' ' '))"
[[ $(wc -l <"$tmp/err") == 1 ]] || fail "not one line: $(cat "$tmp/err")"
grep -qF "running copy (pid $copy) did not answer" "$tmp/err" || fail "$(cat "$tmp/err")"
[[ ! -s "$tmp/out" ]] || fail "printed a report: $(cat "$tmp/out")"
"$send" "$dir/$copy.socket" diagnostics >/dev/null || fail "the copy does not answer once thawed"

# Another user, even with the private folder opened up to reach the socket, is not answered:
# the copy checks every peer's user. That user's own command, in a home that is not its own,
# asks nothing and says why. Needs root to act as that user.
case="another user"
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    chmod 711 "$tmp" "$tmp/run" "$tmp/.local" "$tmp/.local/state" "$tmp/.local/state/flipwright" "$dir"
    chmod 777 "$dir/$copy.socket"
    as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    as_other "$send" "$dir/$copy.socket" diagnostics >"$tmp/other" 2>&1 &&
        fail "another user's request was answered"
    [[ ! -s "$tmp/other" ]] || fail "another user was told: $(head -3 "$tmp/other")"
    as_other env -u DISPLAY HOME="$tmp" timeout 20 "$bundle/$exe" --diagnostics >"$tmp/other" \
        2>"$tmp/other.err"
    status=$?
    [[ $status == 1 ]] || fail "another user's command ended with $status"
    grep -qF "the home folder $tmp belongs to another user" "$tmp/other.err" ||
        fail "another user was not told why: $(cat "$tmp/other.err")"
    [[ ! -s "$tmp/other" ]] || fail "another user was told: $(head -3 "$tmp/other")"
    kill -0 "$copy" 2>/dev/null || fail "the copy is gone"
    chmod 700 "$tmp" "$tmp/run" "$tmp/.local" "$tmp/.local/state" "$tmp/.local/state/flipwright" "$dir"
else
    echo "skipped the other-user check (needs root)"
fi

"$send" "$dir/$copy.socket" quit >/dev/null || fail "quit request not answered"
wait "$copy"
echo "ok"
