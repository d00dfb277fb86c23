#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# its committed seed corpus: the model's command sessions, the model file
# reader, then the DXF drawing reader. Exits non-zero when a fuzzer finds a
# crash, a broken invariant or a hang; the input that shows it is left in
# build-fuzz/ as crash-*, timeout-* or leak-*.
# KARVEL_FUZZ_SECONDS sets the model target's running time (default 75),
# KARVEL_FILE_FUZZ_SECONDS the file reader's (default 60),
# KARVEL_DXF_FUZZ_SECONDS the drawing reader's (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KARVEL_FUZZ_SECONDS:-75}
file_seconds=${KARVEL_FILE_FUZZ_SECONDS:-60}
dxf_seconds=${KARVEL_DXF_FUZZ_SECONDS:-30}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake --preset fuzz "${launcher[@]}"
cmake --build --preset fuzz -j"$(nproc)"
cmake --build --preset fuzz -j"$(nproc)" --target dxf_fuzzer

# New inputs go to scratch folders; the committed seeds are only read.
mkdir -p build-fuzz/corpus build-fuzz/file-corpus build-fuzz/dxf-corpus
build-fuzz/tests/fuzz/model_fuzzer -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus tests/fuzz/corpus
# The seeds are whole saved models, the largest some 20 KB.
build-fuzz/tests/fuzz/file_fuzzer -max_total_time="$file_seconds" -timeout=20 \
    -rss_limit_mb=2048 -max_len=32768 -print_final_stats=1 -artifact_prefix=build-fuzz/file- \
    build-fuzz/file-corpus tests/fuzz/file-corpus
# The seeds are small hand-written drawings of every entity the reader takes.
build-fuzz/tests/fuzz/dxf_fuzzer -max_total_time="$dxf_seconds" -timeout=20 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix=build-fuzz/dxf- \
    build-fuzz/dxf-corpus tests/fuzz/dxf-corpus
