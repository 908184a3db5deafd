#!/usr/bin/env bash
# Plays the Win32 orvane.exe under Wine in a real terminal (a detached tmux of 80 columns),
# typing as a person does: a move, then quit. Passes when the program reads what is typed,
# the engine answers, and no escape sequence shows as text on the console.
# Usage: scripts/wine-play-typed.sh PATH/TO/orvane.exe
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/orvane.exe" >&2
    exit 2
fi
program="$1"
script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# A tmux server of our own, so that nobody else's sessions are touched.
socket="orvane-typed-$$"
screen_file="$(mktemp)"
cleanup() {
    tmux -L "${socket}" kill-server 2>/dev/null || true
    rm -f "${screen_file}"
}
trap cleanup EXIT

# A server that fails to come up (seen once, "server exited unexpectedly", with several
# builds running at once) is tried again a few times before the test gives up.
started=0
for _ in 1 2 3 4 5; do
    if tmux -L "${socket}" new-session -d -x 80 -y 50 \
        "bash '${script_dir}/wine-run.sh' '${program}' play --level 300; echo 'PROGRAM ENDED'; sleep 60"; then
        started=1
        break
    fi
    tmux -L "${socket}" kill-server 2>/dev/null || true
    sleep 1
done
if [ "${started}" -ne 1 ]; then
    echo "wine-play-typed: tmux could not start a terminal" >&2
    exit 1
fi

screen() {
    tmux -L "${socket}" capture-pane -p -J -S -500 >"${screen_file}"
}
# Waits up to 60 s until the screen shows `text` at least `count` times.
wait_for() {
    local text="$1" count="${2:-1}"
    for _ in $(seq 1 600); do
        screen
        if [ "$(grep -cF -- "${text}" "${screen_file}")" -ge "${count}" ]; then return 0; fi
        sleep 0.1
    done
    echo "wine-play-typed: '${text}' did not show (${count} times); the screen:" >&2
    cat "${screen_file}" >&2
    exit 1
}
# Types a line once the program waits for it: the whole prompt shown, and a moment more for
# the console to take input (keys that come sooner may arrive while Wine's console is
# still in another mode).
type_line() {
    sleep 1
    tmux -L "${socket}" send-keys -l "$1"
    tmux -L "${socket}" send-keys Enter
}
prompt="help lists the commands):"

wait_for "${prompt}"
type_line f5
wait_for "Orvane (White) plays "
wait_for "${prompt}" 2
type_line quit
wait_for "Game abandoned. Moves: f5 "
wait_for "PROGRAM ENDED"
screen
# Colours and line clears that the console cannot draw must not be written as text.
if grep -qE '\[(0|42|32|1;30|1;97|93|1;91)m|\[K' "${screen_file}"; then
    echo "wine-play-typed: escape sequences printed as text:" >&2
    cat "${screen_file}" >&2
    exit 1
fi
[ -n "${ORVANE_SHOW_SCREEN:-}" ] && cat "${screen_file}"
echo "wine-play-typed: typed play works under Wine"
