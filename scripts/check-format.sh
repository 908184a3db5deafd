#!/usr/bin/env bash
# Fails when a C or C++ source differs from what the committed .clang-format makes of it,
# naming each place. Mend with: clang-format -i FILE...
# Usage: scripts/check-format.sh [FILE...]   (default: every source of the repository)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh format

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
    else
        mapfile -t files < <(find . -path ./build -prune -o -type f \
            \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sort)
    fi
fi
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} sources as .clang-format makes them"
