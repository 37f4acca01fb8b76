#!/usr/bin/env bash
# Runs the tap fuzzer for a bounded time (seconds, default 60) from the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
corpus=build/fuzz/corpus
mkdir -p "$corpus"
./build/fuzz/fuzz/tap_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 25
echo "Fuzzing ran ${seconds}s and found nothing."
