#!/usr/bin/env bash
# Builds and runs every test. Usage: scripts/test.sh [PRESET...]   (default: release)
# Installs what the build needs on a fresh Debian machine (as root) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release)

bash scripts/install-deps.sh "${presets[@]}"

jobs=$(nproc)
for preset in "${presets[@]}"; do
    echo "=== ${preset}: configure, build, test"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}" -j "${jobs}"
    ctest --preset "${preset}" -j "${jobs}"
done
