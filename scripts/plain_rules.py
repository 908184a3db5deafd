"""The rules of Othello written plainly, for the project's Python tools (suites, openings,
benchmarks): a board is a list of 64 squares, a1 first, +1 Black, -1 White, 0 empty."""

DIRECTIONS = [(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)]


def initial():
    board = [0] * 64
    board[27] = board[36] = -1
    board[28] = board[35] = 1
    return board


def flips(board, side, square):
    """The squares a move of `side` on `square` turns; none where it is not legal."""
    if board[square] != 0:
        return []
    row, column = divmod(square, 8)
    flipped = []
    for dr, dc in DIRECTIONS:
        run = []
        r, c = row + dr, column + dc
        while 0 <= r < 8 and 0 <= c < 8 and board[r * 8 + c] == -side:
            run.append(r * 8 + c)
            r, c = r + dr, c + dc
        if run and 0 <= r < 8 and 0 <= c < 8 and board[r * 8 + c] == side:
            flipped += run
    return flipped


def legal(board, side):
    return [q for q in range(64) if flips(board, side, q)]


def play(board, side, square):
    """The board after the move, as a new list."""
    child = list(board)
    for q in flips(board, side, square) + [square]:
        child[q] = side
    return child


def text(board, side):
    """The position as the program reads it: 64 of X, O and -, then the side to move."""
    cells = "".join("X" if v > 0 else "O" if v < 0 else "-" for v in board)
    return cells + (" X" if side > 0 else " O")
