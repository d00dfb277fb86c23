#!/usr/bin/env bash
# Installs what is missing, builds Karvel in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
exec build/src/karvel "$@"
