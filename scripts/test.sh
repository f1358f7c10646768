#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (unit tests and scenarios),
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-asan/), a kill test, a short soak and a short run of each fuzzer.
# ANVIL_QUICK=1 runs the plain suite only; arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DANVIL_WERROR=ON
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
(cd build && ctest --output-on-failure -j "$jobs" "$@")
if [ "${ANVIL_QUICK:-0}" = 1 ]; then exit 0; fi

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANVIL_SANITIZE=ON -DANVIL_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# The video drivers SDL loads for a window leak at exit, out of our reach: the
# window tests (and the quit test, which opens one) run without the leak check, everything else with it.
window_tests='^(WindowLoopTest|WindowRendererTest)\.|^scenario\.persistence\.quit_saves$'
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -E "$window_tests" "$@")
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" -R "$window_tests" "$@")

echo "== kill test and soak"
bash scripts/kill_test.sh 12
bash scripts/soak.sh 3

echo "== fuzzers"
bash scripts/fuzz.sh 30
