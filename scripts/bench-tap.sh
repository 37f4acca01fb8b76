#!/usr/bin/env bash
# The tap callback's cost: builds the release preset's benchmarks, times each case beside its
# baseline in one Google Benchmark run (repetitions, medians), then counts the instructions of one
# event per case with callgrind, for the whole run and for the callback alone. Each count runs a
# case at two event counts and takes the difference, so start-up and the rig cancel out. Last, the main thread's cost of the published
# changes with the settings window open, beside the same stream with no window (bench/ViewBench).
#
#   scripts/bench-tap.sh [repetitions] [seconds]     (defaults 5 and 2: the window's run per rate)
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions="${1:-5}"
seconds="${2:-2}"
small=100000
large=1100000

cmake --preset release >/dev/null
cmake --build --preset release -j6 --target tap_bench view_bench >/dev/null
bench=build/release/bench/tap_bench

echo "== time per event: medians of $repetitions repetitions in one run, and the ratio to the baseline"
"$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, sys
runs = json.load(sys.stdin)["benchmarks"]
# One repetition gives no aggregates: its own row is the median then.
rows = [b for b in runs if b.get("aggregate_name") == "median"] or runs
base = next(b["real_time"] for b in rows if b["run_name"] == "baseline")
for b in rows:
    name, t = b["run_name"], b["real_time"]
    print(f"  {name:34} {t:7.2f} ns  {t / base:5.2f}x")
'

if ! command -v valgrind >/dev/null; then
    echo "valgrind is missing (scripts/install-deps.sh installs it): no instruction counts" >&2
    exit 1
fi

instructions() {  # case events -> instructions of the whole run, then of the callback alone
    local out
    out="$(mktemp -d)"
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bench" --events "$2" "$1" \
        2>"$out/log" >/dev/null
    sed -n 's/^summary: *//p' "$out/cg"
    # The callback with all it calls, without the benchmark's loop around it.
    callgrind_annotate --inclusive=yes "$out/cg" 2>/dev/null |
        awk '/ScrollTap::tapCallback/ { gsub(",", "", $1); print $1; exit }'
    rm -rf "$out"
}

echo "== instructions per event (callgrind, $large minus $small events): the whole run and the"
echo "   callback alone, each with its ratio to one sender"
per() { awk -v a="$1" -v b="$2" -v n="$((large - small))" 'BEGIN { printf "%.1f", (b - a) / n }'; }
declare -A run callback
for c in $("$bench" --cases); do
    mapfile -t a < <(instructions "$c" "$small")
    mapfile -t b < <(instructions "$c" "$large")
    run[$c]="$(per "${a[0]}" "${b[0]}")"
    callback[$c]="$(per "${a[1]:-0}" "${b[1]:-0}")"
    # Mice against one mouse; a trackpad and a mouse in turn against the dearer of the two.
    case "$c" in
        *mice*/0sub | trackpad+mouse/0sub) one=mouse/0sub ;;
        *mice*/2sub | trackpad+mouse/2sub) one=mouse/2sub ;;
        *) one="" ;;
    esac
    if [ -n "$one" ]; then
        awk -v c="$c" -v r="${run[$c]}" -v k="${callback[$c]}" -v r1="${run[$one]}" \
            -v k1="${callback[$one]}" \
            'BEGIN { printf "  %-24s %6.1f  %5.2fx   callback %6.1f  %5.2fx\n", c, r, r / r1, k, k / k1 }'
    else
        printf "  %-24s %6.1f          callback %6.1f\n" "$c" "${run[$c]}" "${callback[$c]}"
    fi
done

echo "== the main thread with the settings window open (${seconds} s a rate), beside no window"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build/release/bench/view_bench "$seconds" 2>/dev/null
