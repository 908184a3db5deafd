#!/usr/bin/env python3
"""How a midgame phase before the exact solve orders it: nodes and time per suite.

Usage:
  bench/solve-order.py positions PATH/TO/orvane
      writes bench/solve-order-14-16.obf (19 positions, 14 to 16 empty squares) and
      bench/solve-order-20-22.obf (20 positions, 20 to 22) from self-play games at level
      1018, each from a random opening of 4 plies (a fixed seed)
  bench/solve-order.py measure PATH/TO/orvane RUNS DEPTH... [--suite NAME] [--empties E]
                               [--spread N] [--each]
      solves every position of both files (or of the one named: 14-16, 20-22 or an OBF
      file's path; with
      --empties, only its positions of E empty squares) RUNS times at each midgame depth
      (0: the solve alone; eN: the empty squares less N), alternating the depths position
      by position, one think at a
      time, and prints per suite and depth the nodes and seconds of each run; --spread N
      also solves the Nth position (from 1) of the 20-22 file five times at each depth;
      --each prints every position's figures too.

A think at level DEPTH x 100 + empties + 2 (`orvane analyze --level`) runs DEPTH midgame
plies, then the exact solve; `orvane solve` uses the depth the measurement chose.
"""
import json
import os
import random
import subprocess
import sys
import tempfile

# The rules of the game, shared by the project's Python tools.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from plain_rules import flips, legal, initial, text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SUITES = [("14-16", 19, (14, 15, 16)), ("20-22", 20, (20, 21, 22))]


def square(name):
    return "abcdefgh".index(name[0].lower()) + 8 * (int(name[1]) - 1)


def positions(program):
    rng = random.Random(39)
    openings = []
    for _ in range(20):
        board, side, moves = initial(), 1, []
        for _ in range(4):
            q = rng.choice(legal(board, side))
            for f in flips(board, side, q) + [q]:
                board[f] = side
            moves.append("abcdefgh"[q % 8] + str(q // 8 + 1))
            side = -side
        openings.append("".join(moves))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(openings) + "\n")
        path = f.name
    out = subprocess.run([program, "play", "--self", "--games", "20", "--openings", path,
                          "--level", "1018", "--jobs", "3"],
                         capture_output=True, text=True, check=True).stdout
    os.unlink(path)
    games = [line.split(":", 1)[1].split() for line in out.splitlines()
             if line.startswith("  Moves:")]
    for name, count, empties in SUITES:
        lines = []
        for number, game in enumerate(games):
            if len(lines) == count:
                break
            want = empties[number % len(empties)]
            board, side = initial(), 1
            for move in game:
                if not legal(board, side):
                    side = -side
                if move.lower() == "pa":
                    continue
                if sum(1 for v in board if v == 0) == want and legal(board, side):
                    break
                q = square(move)
                for f in flips(board, side, q) + [q]:
                    board[f] = side
                side = -side
            if sum(1 for v in board if v == 0) == want and legal(board, side):
                lines.append(text(board, side) + ";")
        with open(os.path.join(HERE, "solve-order-%s.obf" % name), "w") as f:
            f.write("%% %d positions of %s empty squares from self-play games at level 1018\n"
                    "%% (bench/solve-order.py positions); no values: for measuring solves.\n"
                    % (len(lines), name))
            f.write("\n".join(lines) + "\n")


def plies(depth, empties):
    """A depth as given: a number of plies, or "eN": the empty squares less N (at least 0)."""
    if str(depth).startswith("e"):
        return max(0, empties - int(depth[1:]))
    return int(depth)


def think(program, position, depth):
    empties = position.count("-")
    level = plies(depth, empties) * 100 + empties + 2
    out = subprocess.run([program, "analyze", position, "--level", str(level), "--json"],
                         capture_output=True, text=True, check=True).stdout
    result = json.loads(out)
    return result["nodes"], result["milliseconds"] / 1000.0


def suite(name):
    path = name if name.endswith(".obf") else os.path.join(HERE, "solve-order-%s.obf" % name)
    with open(path) as f:
        return [line.split(";")[0].strip() for line in f if line.strip() and line[0] != "%"]


def measure(program, runs, depths, spread, only, empties, each):
    names = [only] if only and only.endswith(".obf") else [name for name, _, _ in SUITES]
    for name in names:
        if only and name != only:
            continue
        boards = [b for b in suite(name) if not empties or b.count("-") == empties]
        totals = {d: [] for d in depths}
        for run in range(runs):
            sums = {d: [0, 0.0] for d in depths}
            for i, position in enumerate(boards):
                order = depths if (i + run) % 2 == 0 else list(reversed(depths))
                for d in order:
                    nodes, seconds = think(program, position, d)
                    sums[d][0] += nodes
                    sums[d][1] += seconds
                    if each:
                        print("  position %d (%d empty) depth %s: %.2f M nodes, %.2f s" %
                              (i + 1, position.count("-"), d, nodes / 1e6, seconds), flush=True)
            for d in depths:
                totals[d].append(sums[d])
                print("suite %s depth %s run %d: %.2f M nodes, %.1f s" %
                      (name, d, run + 1, sums[d][0] / 1e6, sums[d][1]), flush=True)
    if spread:
        position = suite("20-22")[spread - 1]
        for run in range(5):
            order = depths if run % 2 == 0 else list(reversed(depths))
            for d in order:
                nodes, seconds = think(program, position, d)
                print("position %d (%d empty) depth %s run %d: %.2f M nodes, %.1f s" %
                      (spread, position.count("-"), d, run + 1, nodes / 1e6, seconds), flush=True)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "positions":
        positions(sys.argv[2])
    elif len(sys.argv) >= 5 and sys.argv[1] == "measure":
        args = sys.argv[4:]
        each = "--each" in args
        if each:
            args.remove("--each")
        options = {}
        for option in ("--spread", "--suite", "--empties"):
            if option in args:
                at = args.index(option)
                options[option] = args[at + 1]
                del args[at:at + 2]
        measure(sys.argv[2], int(sys.argv[3]), args,
                int(options.get("--spread", 0)), options.get("--suite"),
                int(options.get("--empties", 0)), each)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
