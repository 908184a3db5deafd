#!/usr/bin/env bash
# Runs a cross-built Win32 program under Wine, bounded in time (ORVANE_WINE_TIMEOUT
# seconds, 300 by default): a message box that nobody closes would block for ever.
# CTest uses this as the emulator of the win32 build. On a terminal the program runs in
# the foreground, so that it may read what is typed (`orvane.exe play`): timeout would
# otherwise put it in a background process group, which the terminal stops at its first
# read.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
fi
script_dir="$(dirname "${BASH_SOURCE[0]}")"
source "${script_dir}/wine-env.sh"
[ -e "${orvane_wine_ready}" ] || bash "${script_dir}/wine-setup.sh" prefix
bash "${script_dir}/wine-setup.sh" ensure
foreground=()
[ -t 0 ] && foreground=(--foreground)
exec timeout "${foreground[@]}" -k 10 "${ORVANE_WINE_TIMEOUT:-300}" wine "$@"
