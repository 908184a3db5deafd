#!/bin/sh
# Midgame figures by depth: the bench's midgame positions (1 to 5) searched to each depth
# with no endgame phase, giving per depth the nodes, the instructions per node under
# callgrind and the median nodes per second over RUNS runs (none when RUNS is 0; to compare
# two builds by speed, alternate them with compare-speed.sh instead).
#
#   bench/midgame-depths.sh BENCH_BINARY [RUNS [DEPTH...]]
#   e.g. bench/midgame-depths.sh build/release/bench/bench 5 6 7 8 9 10
set -eu
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 BENCH_BINARY [RUNS [DEPTH...]]" >&2
    exit 2
fi
bench=$1
runs=${2:-5}
case "$runs" in '' | *[!0-9]*) echo "$0: RUNS must be a number" >&2; exit 2 ;; esac
[ $# -gt 2 ] && shift 2 || set -- 6 7 8 9 10
here=$(dirname "$0")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The positions as this bench lists them, or as POSITIONS_FROM (a bench binary) does, for
# a build older than the listing.
positions=$("${POSITIONS_FROM:-$bench}" --positions | awk '$1 <= 5 { print $2, $3 }')

printf "%5s %12s %22s %14s\n" depth nodes "instructions per node" "nodes/s"
for depth in "$@"; do
    level=$((depth * 100))
    nodes=0
    instructions=0
    for position in $(echo "$positions" | tr ' ' ':'); do
        board=${position%:*}
        side=${position#*:}
        line=$("$here/instructions-per-node.sh" "$bench" "$board" "$side" "$level")
        nodes=$((nodes + $(echo "$line" | awk '{ print $2 }')))
        instructions=$((instructions + $(echo "$line" | awk '{ print $4 }')))  # 64-bit shell arithmetic
    done
    speeds=""
    run=0
    while [ "$run" -lt "$runs" ]; do
        : >"$out"
        # A failing run ends the script: its speed would otherwise read as 0.
        echo "$positions" | while read -r board side; do
            "$bench" "$board" "$side" "$level" >>"$out" || exit 1
        done || { echo "$0: $bench failed at depth $depth" >&2; exit 1; }
        speed=$(awk '/^ *0 / { n += $6; s += $7 } END { printf "%.0f", (s > 0) ? n / s : 0 }' "$out")
        speeds="$speeds $speed"
        run=$((run + 1))
    done
    median=$(echo "$speeds" | tr ' ' '\n' | sed '/^$/d' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    awk -v d="$depth" -v n="$nodes" -v i="$instructions" -v m="$median" \
        'BEGIN { printf "%5d %12d %22.1f %14s\n", d, n, i / n, m }'
done
