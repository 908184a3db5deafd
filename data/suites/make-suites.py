#!/usr/bin/env python3
"""Builds the test suites in this folder from games that the engine plays against itself.

Usage: data/suites/make-suites.py PATH/TO/orvane

Games: `orvane play --self` at several levels; level 0 searches nothing and plays the first
move of a random shuffle, so those games are random play. From each game the script takes
positions with a chosen number of empty squares in which the side to move has at least two
legal moves, and gives every legal move its exact value, found by solving the position after
it with `orvane solve` (the engine's exact solve; empty squares count for nobody, a wipe-out
is 64 plus the empty squares). cli/tests/SuiteValueTests.cpp checks every value again with a
plain negamax of its own.
"""
import os
import subprocess
import sys
import tempfile

# The rules of the game, shared by the project's Python tools.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from plain_rules import flips, legal, text, play  # noqa: E402


def name(square):
    return "ABCDEFGH"[square % 8] + str(square // 8 + 1)


def game_positions(moves):
    board = [0] * 64
    board[27] = board[36] = -1
    board[28] = board[35] = 1
    side = 1
    for move in moves:
        yield board, side
        if move.lower() == "pa":
            side = -side
            continue
        square = (int(move[1]) - 1) * 8 + ord(move[0].lower()) - ord("a")
        assert flips(board, side, square), move
        board = play(board, side, square)
        side = -side
    yield board, side


def self_play(program, level):
    out = subprocess.run([program, "play", "--self", "--plain", "--level", str(level)],
                         capture_output=True, text=True, check=True).stdout
    line = next(l for l in out.splitlines() if l.startswith("Moves: "))
    return line[len("Moves: "):].split()


def solve_values(program, positions):
    """The exact value of each position for its side to move, from `orvane solve`."""
    with tempfile.NamedTemporaryFile("w", suffix=".obf", delete=False) as suite:
        for board, side in positions:
            suite.write(text(board, side) + "; +0;\n")
        path = suite.name
    try:
        out = subprocess.run([program, "solve", path], capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    rows = [l.split() for l in out.splitlines()[1:-1]]
    values = []
    for row in rows:
        found = row[5]
        values.append(int(found))
    assert len(values) == len(positions), out
    return values


def entry(program, board, side):
    moves = legal(board, side)
    children = []
    for move in moves:
        children.append((play(board, side, move), -side))
    values = [-v for v in solve_values(program, children)]
    scored = sorted(zip(moves, values), key=lambda mv: -mv[1])
    fields = " ".join("%s:%+d;" % (name(m), v) for m, v in scored)
    return "%s; %s" % (text(board, side), fields)


def build(program, plan, header):
    lines = list(header)
    for level, empties in plan:
        moves = self_play(program, level)
        for board, side in game_positions(moves):
            if board.count(0) == empties and len(legal(board, side)) >= 2:
                lines.append(entry(program, board, side))
                break
    return "\n".join(lines) + "\n"


HEADER = [
    "% Orvane's own test suite: positions from games the engine played against itself",
    "% (orvane play --self at the level given per line of make-suites.py; level 0 is random",
    "% play), with the exact disc difference of every legal move for the side to move.",
    "% The values are NOT published figures: they come from the engine's exact solve and are",
    "% checked by an independent plain negamax (cli/tests/SuiteValueTests.cpp), under the",
    "% engine's scoring: empty squares count for nobody; a wipe-out is 64 plus the empties.",
    "% Made by data/suites/make-suites.py.",
]

QUICK = [(0, 10), (0, 12), (100, 11), (305, 12), (505, 13), (610, 14), (1018, 14), (0, 14)]
EXTENDED = [(0, 16), (305, 16), (610, 17), (1018, 17), (0, 18), (505, 18)]


def main():
    program = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "quick.obf"), "w") as out:
        out.write(build(program, QUICK, HEADER + ["% Quick: each position solves in well under a second."]))
    with open(os.path.join(here, "extended.obf"), "w") as out:
        out.write(build(program, EXTENDED, HEADER + ["% Extended: 16 to 18 empty squares, a second or more each."]))


if __name__ == "__main__":
    main()
