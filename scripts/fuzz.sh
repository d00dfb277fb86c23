#!/usr/bin/env bash
# Builds the model fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time, starting from
# the committed seed corpus. Exits non-zero when the fuzzer finds a crash, a
# broken model invariant or a hang; the input that shows it is left in
# build-fuzz/ as crash-*, timeout-* or leak-*.
# KARVEL_FUZZ_SECONDS sets the running time (default 75).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KARVEL_FUZZ_SECONDS:-75}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake --preset fuzz "${launcher[@]}"
cmake --build --preset fuzz -j"$(nproc)"

# New inputs go to a scratch folder; the committed seeds are only read.
mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/model_fuzzer -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus tests/fuzz/corpus
