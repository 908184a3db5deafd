#!/usr/bin/env bash
# Runs a cross-built Win32 program under Wine. Interactive use (standard input a terminal)
# has no time limit. Otherwise (CTest uses this as the emulator of the win32 build) the
# program is bounded in time, ORVANE_WINE_TIMEOUT seconds, 300 by default, since a message
# box that nobody closes would block for ever; the limit says so when it strikes.
# ORVANE_WINE_TIMEOUT=0 removes the limit; set, it applies on a terminal too. On a terminal
# the program runs in the foreground, so that it may read what is typed (`orvane.exe play`):
# timeout would otherwise put it in a background process group, which the terminal stops at
# its first read.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
fi
script_dir="$(dirname "${BASH_SOURCE[0]}")"
source "${script_dir}/wine-env.sh"
[ -e "${orvane_wine_ready}" ] || bash "${script_dir}/wine-setup.sh" prefix
bash "${script_dir}/wine-setup.sh" ensure
limit="${ORVANE_WINE_TIMEOUT:-}"
if [ -z "${limit}" ]; then
    if [ -t 0 ]; then limit=0; else limit=300; fi
fi
[ "${limit}" = 0 ] && exec wine "$@"
foreground=()
[ -t 0 ] && foreground=(--foreground)
status=0
timeout "${foreground[@]}" -k 10 "${limit}" wine "$@" || status=$?
if [ "${status}" = 124 ] || [ "${status}" = 137 ]; then
    echo "$(basename "$0"): $(basename "$1") was stopped after ${limit} s" \
        "(ORVANE_WINE_TIMEOUT; 0 for no limit)" >&2
fi
exit "${status}"
