#!/usr/bin/env bash
# Checks the time limit of wine-run.sh as the win32 tests meet it: without a terminal,
# ORVANE_WINE_TIMEOUT=3 stops `orvane.exe play` waiting at its prompt after 3 s with status
# 124 and a line that says so; on a terminal (script(1) gives one) with no limit set, the
# program runs as long as the person plays, past that limit, and ends when told.
# Usage: scripts/wine-run-limit.sh PATH/TO/orvane.exe
set -uo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/orvane.exe" >&2
    exit 2
fi
program="$1"
script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
errors="$(mktemp)"
transcript="$(mktemp)"
trap 'rm -f "${errors}" "${transcript}"' EXIT
fail() {
    echo "wine-run-limit: $*" >&2
    exit 1
}
# Whether the terminal showed `text` (spaces left out): Wine's console draws each character
# with escape sequences of its own around it.
seen() {
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "${transcript}" 2>/dev/null | tr -d ' \r\n' | grep -qF "$1"
}

# Input that stays open and says nothing: the program waits at its prompt.
status=0
ORVANE_WINE_TIMEOUT=3 bash "${script_dir}/wine-run.sh" "${program}" play --plain \
    < <(sleep 30) >/dev/null 2>"${errors}" || status=$?
[ "${status}" = 124 ] || fail "status ${status}, not 124; standard error: $(cat "${errors}")"
grep -qF "wine-run.sh: $(basename "${program}") was stopped after 3 s (ORVANE_WINE_TIMEOUT; 0 for no limit)" \
    "${errors}" || fail "the limit did not say so: $(cat "${errors}")"

# On a terminal no limit applies unless one is set: the game waits past 3 s and ends when
# told. The keys go through a pipe held open until the prompt has shown and a moment more
# (keys that come sooner may arrive while Wine's console is in another mode); Enter is a
# carriage return on a terminal, and Wine's console takes nothing else for it.
keys="$(mktemp -u)"
mkfifo "${keys}"
ORVANE_WINE_TIMEOUT= timeout 120 script -qefc \
    "bash '${script_dir}/wine-run.sh' '${program}' play --plain --level 1" "${transcript}" \
    <"${keys}" >/dev/null 2>&1 &
player=$!
exec 3>"${keys}"
rm -f "${keys}"
for _ in $(seq 1 600); do
    seen "helpliststhecommands):" && break
    sleep 0.1
done
sleep 4
printf 'quit\r' >&3
status=0
wait "${player}" || status=$?
exec 3>&-
[ "${status}" = 0 ] || fail "on a terminal: status ${status}; $(tr -d '\r' <"${transcript}" | tail -5)"
seen "Gameabandoned." || fail "on a terminal the game did not end by quit"
echo "wine-run-limit: the limit says so, and a terminal has none"
