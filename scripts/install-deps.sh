#!/usr/bin/env bash
# Installs the Debian packages that the given presets need, when any is missing.
# Usage: scripts/install-deps.sh [PRESET...]
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libbenchmark-dev python3)
need_i386=0
need_web_npm=0
for preset in "$@"; do
    case "${preset}" in
        clang) packages+=(clang) ;;
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
        # Not a preset: what scripts/check-format.sh checks the sources with.
        format) packages+=(clang-format) ;;
        # Not a preset: what the bench scripts measure with (instructions under callgrind).
        measure) packages+=(valgrind) ;;
        # Cross-built for 32-bit Windows and run under Wine: the 32-bit Wine needs the
        # i386 architecture; tmux gives the typed-play test a terminal.
        win32)
            packages+=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 googletest wine wine32:i386 tmux)
            need_i386=1
            ;;
        # The module in WebAssembly, its page and the page's tests in headless Chromium
        # (the npm packages of web/package-lock.json follow below).
        # npm comes with Debian's nodejs as a package of its own, and inside a nodejs
        # from elsewhere.
        web)
            packages+=(emscripten nodejs chromium fonts-dejavu-core python3)
            command -v npm >/dev/null 2>&1 || packages+=(npm)
            need_web_npm=1
            ;;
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
    if [ "${need_i386}" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The web tests' npm packages, exactly as the lock file pins them. Puppeteer drives
# Debian's Chromium and downloads no browser of its own.
if [ "${need_web_npm}" -eq 1 ]; then
    web_dir="$(dirname "$0")/../web"
    if [ ! -f "${web_dir}/node_modules/.package-lock.json" ] ||
        ! cmp -s "${web_dir}/package-lock.json" "${web_dir}/node_modules/.orvane-lock"; then
        (cd "${web_dir}" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
        cp "${web_dir}/package-lock.json" "${web_dir}/node_modules/.orvane-lock"
    fi
fi
