#!/usr/bin/env bash
# Runs the search bench of the Linux build and of the Win32 build (under Wine) on the
# same positions and checks that both search the same tree: the same move, score and
# node count per position, and the same signature. Timings are left out.
# Usage: scripts/wine-bench-compare.sh LINUX_BUILD_DIR WIN32_BUILD_DIR [POSITION...]
# (the default positions are the quick ones).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 LINUX_BUILD_DIR WIN32_BUILD_DIR [POSITION...]" >&2
    exit 2
fi
script_dir="$(dirname "${BASH_SOURCE[0]}")"
linux_bench="$1/bench/bench"
win32_bench="$2/bench/bench.exe"
shift 2
positions=("$@")
[ ${#positions[@]} -gt 0 ] || positions=(1 2 3 4 5 9 10)
for program in "${linux_bench}" "${win32_bench}"; do
    if [ ! -x "${program}" ] && [ ! -f "${program}" ]; then
        echo "missing ${program}: build the bench target first" >&2
        exit 2
    fi
done

# The table line without its time and speed columns, and the signature.
search_outcome() {
    tr -d '\r' | awk '/^signature:/ { print; next }
                      /^ *[0-9]+ / { $7 = ""; $8 = ""; print }'
}

passed=0
failed=0
for position in "${positions[@]}"; do
    linux_out="$(timeout -k 10 600 "${linux_bench}" "${position}" | search_outcome)"
    win32_out="$(bash "${script_dir}/wine-run.sh" "${win32_bench}" "${position}" | search_outcome)"
    signature="$(printf '%s\n' "${linux_out}" | awk '/^signature:/ { print $2 }')"
    if [ -n "${linux_out}" ] && [ "${linux_out}" = "${win32_out}" ]; then
        echo "bench ${position}: same search on Linux and Win32 (signature ${signature})"
        passed=$((passed + 1))
    else
        echo "bench ${position}: the builds differ"
        echo "  Linux: ${linux_out}"
        echo "  Win32: ${win32_out}"
        failed=$((failed + 1))
    fi
done
echo "bench across builds: ${passed} passed, ${failed} failed"
[ "${failed}" -eq 0 ]
