#!/usr/bin/env bash
# Builds and runs every test. Usage: [JOBS=N] scripts/test.sh [PRESET...]   (default: release)
# The web preset's tests run the wasm build under Node and the page in headless Chromium.
# Installs what the build needs on a fresh Debian machine (as root) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release)

bash scripts/install-deps.sh "${presets[@]}"

# JOBS=N limits the parallel build and test jobs (default: one per processor).
jobs=${JOBS:-$(nproc)}
for preset in "${presets[@]}"; do
    echo "=== ${preset}: configure, build, test"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}" -j "${jobs}"
    if [ "${preset}" = win32 ]; then
        # The Win32 programs run under Wine: a prefix of our own (made when missing) and
        # one quiet server for the whole run, ended however the run ends.
        bash scripts/wine-setup.sh start
        trap 'bash scripts/wine-setup.sh stop' EXIT
    fi
    ctest --preset "${preset}" -j "${jobs}"
done
