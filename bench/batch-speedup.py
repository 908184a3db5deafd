#!/usr/bin/env python3
"""The speed-up of `orvane solve --jobs N` over `--jobs 1`, and the memory of a worker.

Usage: bench/batch-speedup.py PATH/TO/orvane [ROUNDS]

Builds a suite from random games: positions with 14 to 17 empty squares whose exact solve
took 0.02 to 0.5 s in a first run over every processor, at least 8 for every worker of the
largest run. Then, for N = 2, 4, 8 and every processor, runs the suite with one job and with
N in turn, ROUNDS times (default 3), and prints the median wall times and the speed-up; the
processor time of the runs, the program's and its workers' (what N workers cost beyond the
one job's work); the resident memory the workers reported; and the machine's load (the
one-minute load average, lowest and highest seen at the start of the runs). A benchmark,
not a test: the figures depend on the machine and on what else runs on it.
"""
import os
import random
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

# The rules of the game, shared by the project's Python tools.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from plain_rules import flips  # noqa: E402

FASTEST, SLOWEST = 0.02, 0.5
EMPTIES = [14, 15, 16, 17]


def random_position(rng, empties):
    """A position of a random game with `empties` empty squares and a move to make, or None."""
    board = [0] * 64
    board[27], board[36], board[28], board[35] = -1, -1, 1, 1
    side = 1
    while board.count(0) > empties:
        moves = [q for q in range(64) if flips(board, side, q)]
        if not moves:
            side = -side
            if not [q for q in range(64) if flips(board, side, q)]:
                return None
            continue
        square = rng.choice(moves)
        for q in flips(board, side, square) + [square]:
            board[q] = side
        side = -side
    if not [q for q in range(64) if flips(board, side, q)]:
        return None
    text = "".join("X" if v == 1 else "O" if v == -1 else "-" for v in board)
    return text + (" X" if side == 1 else " O")


def cpu_of_children():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def run_solve(program, suite, jobs, extra=()):
    """The wall time, the processor time of the program and its workers, and the output."""
    start, cpu = time.monotonic(), cpu_of_children()
    run = subprocess.run([program, "solve", suite, "--jobs", str(jobs), *extra],
                         capture_output=True, text=True)
    wall = time.monotonic() - start
    if run.returncode != 0:
        sys.exit(f"solve --jobs {jobs} failed ({run.returncode}): {run.stderr}")
    return wall, cpu_of_children() - cpu, run.stdout, run.stderr


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    cores = len(os.sched_getaffinity(0))
    counts = sorted({n for n in (2, 4, 8, cores) if n <= cores})
    wanted = 8 * max(counts)
    rng = random.Random(20261225)
    folder = tempfile.mkdtemp(prefix="batch-speedup-")
    candidates = os.path.join(folder, "candidates.obf")
    kept = []
    for round_number in range(6):
        positions = []
        while len(positions) < 2 * wanted:
            position = random_position(rng, rng.choice(EMPTIES))
            if position:
                positions.append(position)
        with open(candidates, "w") as out:
            out.write("".join(p + "\n" for p in positions))
        _, _, output, _ = run_solve(program, candidates, cores, ["--wide"])
        for line in output.splitlines():
            words = line.split()
            if len(words) >= 10 and words[0].isdigit() and len(words[1]) == 64:
                seconds = float(words[8].rstrip("s"))
                if FASTEST <= seconds <= SLOWEST:
                    kept.append(f"{words[1]} {words[2]}")
        if len(kept) >= wanted:
            break
    if len(kept) < wanted:
        sys.exit(f"only {len(kept)} positions of {FASTEST}-{SLOWEST} s; {wanted} wanted")
    suite = os.path.join(folder, "suite.obf")
    with open(suite, "w") as out:
        out.write("".join(p + "\n" for p in kept[:wanted]))
    print(f"suite: {wanted} positions of 14-17 empty squares, {FASTEST}-{SLOWEST} s each "
          f"alone; {cores} processors; {rounds} rounds, one job and N jobs in turn")
    print(f"{'jobs':>5} {'1 job (s)':>10} {'N jobs (s)':>11} {'speed-up':>9} {'per N':>6}"
          f" {'CPU 1 (s)':>10} {'CPU N (s)':>10} {'worker MiB':>11} {'load':>10}")
    for n in counts:
        one, many, cpu_one, cpu_many, memory, loads = [], [], [], [], "", []
        for _ in range(rounds):
            loads.append(os.getloadavg()[0])
            wall, cpu, _, _ = run_solve(program, suite, 1)
            one.append(wall)
            cpu_one.append(cpu)
            loads.append(os.getloadavg()[0])
            wall, cpu, _, errors = run_solve(program, suite, n)
            many.append(wall)
            cpu_many.append(cpu)
            found = re.search(r"at most ([0-9.]+) MiB resident each", errors)
            memory = found.group(1) if found else "?"
        a, b = statistics.median(one), statistics.median(many)
        load = f"{min(loads):.0f}-{max(loads):.0f}"
        c1, cn = statistics.median(cpu_one), statistics.median(cpu_many)
        print(f"{n:>5} {a:>10.2f} {b:>11.2f} {a / b:>9.2f} {a / b / n:>6.2f} {c1:>10.2f}"
              f" {cn:>10.2f} {memory:>11} {load:>10}", flush=True)


if __name__ == "__main__":
    main()
