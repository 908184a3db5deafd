#!/usr/bin/env bash
# Installs the Debian packages that the given presets need, when any is missing.
# Usage: scripts/install-deps.sh [PRESET...]
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libbenchmark-dev python3)
for preset in "$@"; do
    case "${preset}" in
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
        *) ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg -s "${package}" >/dev/null 2>&1 || missing+=("${package}")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
