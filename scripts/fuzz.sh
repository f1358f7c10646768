#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# SECONDS (default 60). Every input under fuzz/regressions/ is run first; a
# new crash is written to build-fuzz/findings/ and fails the run: keep it
# under fuzz/regressions/TARGET/ once it is fixed.
#
#   scripts/fuzz.sh [SECONDS]        a longer run: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs > 6 ? 6 : jobs))
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANVIL_FUZZ=ON \
    -DANVIL_TESTS=OFF -DANVIL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target FuzzContent FuzzStoredValues FuzzScriptLines
mkdir -p build-fuzz/findings
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

for pair in FuzzContent:content FuzzStoredValues:stored_values FuzzScriptLines:script_lines; do
    target=${pair%%:*} name=${pair#*:}
    binary=build-fuzz/fuzz/$target
    regressions=(fuzz/regressions/$name/*)
    if [ -e "${regressions[0]}" ]; then "$binary" "${regressions[@]}" 2>&1 | tail -n 1; fi
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/findings/"$name"- "$corpus" "fuzz/corpus/$name" 2>&1 |
        grep -E "^stat::number_of_executed_units|^Done|ERROR|SUMMARY" || true
    if compgen -G "build-fuzz/findings/$name-*" >/dev/null; then
        echo "fuzz: $target found inputs that fail; see build-fuzz/findings/" >&2
        exit 1
    fi
done
