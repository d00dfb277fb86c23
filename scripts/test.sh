#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test headless: all tests in a Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, then all
# tests again in the Release build; the GUI tests in an Xvfb server with
# Mesa's software OpenGL. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

# Every C++ file as the project's .clang-format lays it out.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"

# The fuzz targets, for a bounded time from the committed seeds.
scripts/fuzz.sh

cmake --preset test
cmake --build --preset test -j"$jobs"

# The GUI suites list their tests when CTest starts, so every run needs the
# X server. The GUI tests run one at a time: they share it.
export LIBGL_ALWAYS_SOFTWARE=1 jobs
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    ctest --preset sanitize -j"$jobs" && ctest --preset sanitize-gui &&
    ctest --preset test-core -j"$jobs" && ctest --preset test-gui'
