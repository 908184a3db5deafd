#!/usr/bin/env bash
# Prepares the Wine prefix the Win32 programs run in and manages its server.
# Usage: scripts/wine-setup.sh [prefix|start|ensure|stop]
#   prefix  create the prefix when it is missing (the default)
#   start   also start a wineserver that stays until `stop`
#   ensure  make sure a server runs, starting one that ends 30 s after its last client
#   stop    end the wineserver and every Wine process of the prefix
# A server and Wine's helper processes (services, devices, desktop) are started here
# with their output silenced: started by the first program of a test run instead, they
# would hold the test runner's output pipe open until they end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

create_prefix() {
    [ -e "${orvane_wine_ready}" ] && return 0
    mkdir -p "$(dirname "${WINEPREFIX}")"
    # Parallel test runs may all find the prefix missing: one creates it.
    exec 9>"${WINEPREFIX}.lock"
    flock -w 300 9
    if [ ! -e "${orvane_wine_ready}" ]; then
        rm -rf "${WINEPREFIX}"
        # The lock's descriptor is closed for Wine's processes, which may outlive us.
        timeout -k 10 240 wineboot -i </dev/null >/dev/null 2>&1 9>&-
        # The null graphics driver lets message boxes exist without a display.
        timeout -k 10 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
            </dev/null >/dev/null 2>&1 9>&-
        timeout -k 10 60 wineserver -w 9>&-
        touch "${orvane_wine_ready}"
    fi
    flock -u 9
}

# Starts a server with persistence $1 ("" for until stopped) unless one runs, and then
# the helpers, under a lock so that parallel runs do it once.
start_server() {
    exec 8>"${WINEPREFIX}.server.lock"
    flock -w 120 8
    # A second server for the same prefix refuses to start: then one runs already.
    if wineserver "-p$1" </dev/null >/dev/null 2>&1 8>&-; then
        timeout -k 5 60 wine cmd /c exit </dev/null >/dev/null 2>&1 8>&- || true
    fi
    flock -u 8
}

case "${1:-prefix}" in
    prefix) create_prefix ;;
    start)
        create_prefix
        start_server ""
        ;;
    ensure) start_server 30 ;;
    stop) timeout -k 5 30 wineserver -k </dev/null >/dev/null 2>&1 || true ;;
    *)
        echo "usage: $0 [prefix|start|ensure|stop]" >&2
        exit 2
        ;;
esac
