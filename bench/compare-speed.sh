#!/bin/sh
# Compares the speed of two bench binaries, alternating them run by run so that both see
# the same load from whatever else shares the machine, and prints for each the median
# nodes per second over the runs, with the node counts, which must agree, then the median of
# the ratios of the runs taken in turn.
#
#   bench/compare-speed.sh OLD_BENCH NEW_BENCH RUNS POSITION...
#   e.g. bench/compare-speed.sh /tmp/bench.old build/release/bench/bench 7 9 10 11
# A POSITION is a number of the bench's set or, as one quoted word, "BOARD SIDE LEVEL".
set -eu
if [ $# -lt 4 ]; then
    echo "usage: $0 OLD_BENCH NEW_BENCH RUNS POSITION..." >&2
    exit 2
fi
old=$1
new=$2
runs=$3
shift 3
case "$runs" in '' | *[!0-9]*) echo "$0: RUNS must be a number" >&2; exit 2 ;; esac
for program in "$old" "$new"; do
    [ -x "$program" ] || { echo "$0: $program is not an executable" >&2; exit 2; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run of a binary over the positions: total nodes and total seconds. A run that fails
# or prints no position ends the script with a failure.
run_once() {
    : >"$out/run"
    for position in "$@"; do
        # shellcheck disable=SC2086 # "BOARD SIDE LEVEL" is three arguments
        if ! "$program" $position >>"$out/run"; then
            echo "$0: $program $position failed" >&2
            exit 1
        fi
    done
    awk '/^ *[0-9]+ / { lines += 1; nodes += $6; seconds += $7 }
         END { if (lines == 0) exit 1; printf "%d %.6f\n", nodes, seconds }' "$out/run" || {
        echo "$0: $program printed no position" >&2
        exit 1
    }
}

run=0
while [ "$run" -lt "$runs" ]; do
    for which in old new; do
        if [ "$which" = old ]; then program=$old; else program=$new; fi
        run_once "$@" >>"$out/$which"
    done
    run=$((run + 1))
done

for which in old new; do
    nodes=$(cut -d' ' -f1 "$out/$which" | sort -u | tr '\n' ' ')
    median=$(awk '{ print $1 / $2 }' "$out/$which" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$which: median $median nodes/s over $runs runs, nodes $nodes"
done
# Each run of the new binary against the old one's just before it: on a machine whose speed
# drifts while the runs go on, the median of these ratios moves less than the ratio of the
# medians.
paste -d' ' "$out/old" "$out/new" | awk '{ print ($3 / $4) / ($1 / $2) }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "new/old: median %.3f of the runs'"'"' ratios (%.3f to %.3f)\n",
          NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
