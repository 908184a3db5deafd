#!/usr/bin/env bash
# Builds the release preset and runs the main program, `orvane play`: a game against the
# engine in the terminal. Arguments go to the program: a command name first runs that
# command (scripts/run.sh analyze POSITION), anything else goes to play
# (scripts/run.sh --colour white --level 806).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
case "${1:-}" in
    play | analyze | analyse | solve | nboard | perft | help | --help) exec build/release/cli/orvane "$@" ;;
    *) exec build/release/cli/orvane play "$@" ;;
esac
