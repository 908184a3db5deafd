#!/bin/sh
# Instructions per node of one bench run under callgrind: the instructions executed inside
# Think (the search alone, without the bench's start-up) divided by the nodes it counted.
# Unlike seconds, the figure does not depend on what else runs on the machine.
#
#   bench/instructions-per-node.sh BENCH_BINARY [bench arguments...]
#   e.g. bench/instructions-per-node.sh build/release/bench/bench 11
set -eu
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 BENCH_BINARY [bench arguments...]" >&2
    exit 2
fi
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" "$@" >"$out/bench.txt" 2>"$out/valgrind.txt" || {
    cat "$out/valgrind.txt" >&2
    exit 1
}
nodes=$(sed -n 's/^signature: //p' "$out/bench.txt")
think=$(callgrind_annotate --inclusive=yes --threshold=100 "$out/callgrind.out" 2>/dev/null |
    sed -n 's/^ *\([0-9,]*\) .*orvane::Think(signed char const\*).*/\1/p' | head -n 1 | tr -d ,)
if [ -z "$nodes" ] || [ -z "$think" ] || [ "$nodes" -eq 0 ]; then
    echo "$0: no node count or no Think in the profile" >&2
    exit 1
fi
awk -v ir="$think" -v n="$nodes" 'BEGIN { printf "nodes %.0f  instructions %.0f  per node %.1f\n", n, ir, ir / n }'
