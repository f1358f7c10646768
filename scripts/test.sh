#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (unit tests and scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DANVIL_WERROR=ON
jobs=$(nproc 2>/dev/null || echo 2)
cd build
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$jobs" "$@"
