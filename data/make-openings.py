#!/usr/bin/env python3
"""Builds data/openings.txt, the openings that `orvane play --self --games N` starts from
when no --openings file is given.

Usage: data/make-openings.py PATH/TO/orvane

Random move sequences of PLIES plies from the initial position (a fixed seed), one per
position up to the board's eight symmetries, each scored by `orvane analyze --level LEVEL`;
those whose score for the side to move is within LIMIT evaluation units of level are kept,
the COUNT nearest to level (ties in a random order), written as move lists from f5 (the
position under the symmetry of the initial one that makes the first move f5).
"""
import json
import os
import random
import subprocess
import sys

PLIES = 6
LEVEL = 1000
LIMIT = 6
COUNT = 40
TRIES = 400
SEED = 20

# The rules of the game, shared by the project's Python tools.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from plain_rules import flips  # noqa: E402


def symmetries(board):
    """The board under the eight symmetries of the square, as tuples."""
    forms = []
    for transpose in (False, True):
        for flip_rows in (False, True):
            for flip_columns in (False, True):
                form = []
                for square in range(64):
                    r, c = divmod(square, 8)
                    if transpose:
                        r, c = c, r
                    if flip_rows:
                        r = 7 - r
                    if flip_columns:
                        c = 7 - c
                    form.append(board[r * 8 + c])
                forms.append(tuple(form))
    return forms


def name(square):
    return "abcdefgh"[square % 8] + str(square // 8 + 1)


# The symmetries that keep the initial position: each square (row, column) maps to another.
KEEPING = [
    lambda r, c: (r, c),
    lambda r, c: (7 - r, 7 - c),
    lambda r, c: (c, r),
    lambda r, c: (7 - c, 7 - r),
]


def from_f5(moves):
    """The moves under the symmetry of the initial position that makes the first one f5, as
    players usually write openings."""
    for keep in KEEPING:
        mapped = [keep(*divmod(square, 8)) for square in moves]
        if mapped[0] == (4, 5):
            return "".join(name(r * 8 + c) for r, c in mapped)
    raise ValueError("no symmetry maps the first move to f5")


def main():
    program = sys.argv[1]
    rng = random.Random(SEED)
    seen = set()
    found = []
    for _ in range(TRIES):
        board = [0] * 64
        board[27] = board[36] = -1
        board[28] = board[35] = 1
        side = 1
        moves = []
        for _ in range(PLIES):
            legal = [q for q in range(64) if flips(board, side, q)]
            square = rng.choice(legal)
            for q in flips(board, side, square) + [square]:
                board[q] = side
            moves.append(square)
            side = -side
        key = min(symmetries(board)) + (side,)
        if key in seen:
            continue
        seen.add(key)
        line = from_f5(moves)
        out = subprocess.run([program, "analyze", line, "--level", str(LEVEL), "--json"],
                             capture_output=True, text=True, check=True).stdout
        score = json.loads(out)["score"]
        if score is not None and abs(score) <= LIMIT:
            found.append((abs(score), rng.random(), line, score))
    found.sort()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "openings.txt"), "w") as openings:
        openings.write(
            "% Openings for self-play series: orvane play --self --games N starts from these\n"
            "% when no --openings file is given: one a game where both sides play alike, each twice\n"
            "% (once with either colour) where the two players differ.\n"
            f"% Move lists of {PLIES} plies from the initial position, distinct up to symmetry,\n"
            f"% each scored by the engine (orvane analyze --level {LEVEL}) within {LIMIT}\n"
            "% evaluation units of level for the side to move (its score beside each).\n"
            "% Made by data/make-openings.py; the program holds a copy of this file.\n")
        for _, _, moves, score in found[:COUNT]:
            openings.write("%s %% %+d\n" % (moves, score))


if __name__ == "__main__":
    main()
