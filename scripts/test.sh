#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the core tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# model fuzz target for a bounded time, the core tests again in the Release
# build, then the GUI tests in an Xvfb server with Mesa's
# software OpenGL. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

# The model fuzz target, for a bounded time from the committed seeds.
scripts/fuzz.sh

cmake --preset test
cmake --build --preset test -j"$jobs"
# The GUI suite lists its tests when CTest starts, so both runs need the X server.
export LIBGL_ALWAYS_SOFTWARE=1 jobs
xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'ctest --preset test-core -j"$jobs" && ctest --preset test-gui'
