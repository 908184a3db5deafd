#!/usr/bin/env bash
# Builds the release preset and runs the main program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
exec build/release/tools/orvane-demo "$@"
