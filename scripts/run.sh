#!/usr/bin/env bash
# Installs what is missing, builds Karvel in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target karvel
exec build/src/karvel "$@"
