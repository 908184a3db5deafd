#!/usr/bin/env bash
# Keys typed while the engine thinks in a game on a terminal (script(1) gives one): they are
# not echoed over the status line, they are dropped when the think ends, with a note, and
# never played; the terminal echoes again afterwards.
# Usage: cli/tests/typed-during-a-think.sh PATH/TO/orvane
set -uo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/orvane" >&2
    exit 2
fi
program="$1"
dir="$(mktemp -d)"
trap 'exec 3>&- 2>/dev/null; rm -rf "${dir}"' EXIT
screen="${dir}/screen"
mkfifo "${dir}/keys"
fail() {
    echo "typed-during-a-think: $*; the screen:" >&2
    tr -d '\r' <"${screen}" >&2
    exit 1
}
# Waits up to 60 s until the screen shows `text` at least `count` times.
wait_for() {
    local text="$1" count="${2:-1}"
    for _ in $(seq 1 600); do
        [ "$(grep -cF -- "${text}" "${screen}" 2>/dev/null)" -ge "${count}" ] && return 0
        sleep 0.1
    done
    fail "'${text}' did not show ${count} times"
}

TERM=xterm timeout 120 script -qefc \
    "'${program}' play --plain --level 1400 --time 3 --from f5d6c3d3c4f4f6f3e6e7; stty -a" \
    "${screen}" <"${dir}/keys" >/dev/null 2>&1 &
player=$!
exec 3>"${dir}/keys"
prompt="help lists the commands): "
wait_for "${prompt}"
printf 'c6\r' >&3
wait_for "Orvane (White) thinks"
sleep 0.5
printf 'a1\r' >&3
wait_for "(What you typed while the engine thought was dropped: type it at the prompt.)"
wait_for "${prompt}" 2
printf 'quit\r' >&3
wait_for "Game abandoned. Moves: "
exec 3>&-
wait "${player}" || fail "the session ended with status $?"
grep -qF "a1" "${screen}" && fail "the keys typed during the think were echoed or played"
moves="$(grep -F "Game abandoned. Moves: " "${screen}" | tr -d '\r' | sed 's/.*Moves: //')"
[ "$(echo "${moves}" | wc -w)" = 12 ] || fail "moves '${moves}': not the 10 given, c6 and the reply"
grep -Eq '(^| )-echo( |;|$)' "${screen}" && fail "the terminal does not echo after the game"
grep -Eq '(^| )echo( |;|$)' "${screen}" || fail "stty shows no echo setting"
echo "typed-during-a-think: not echoed, dropped with a note, echo restored"
