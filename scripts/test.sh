#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the core tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# GUI tests in an Xvfb server with Mesa's software OpenGL.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKARVEL_SANITIZE=ON -DKARVEL_GUI=OFF
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build -L gui --output-on-failure
