// The rules of Othello written out plainly for the tests, apart from the engine's: a move
// on an empty square flips every straight line of opponent discs that ends in one of the
// mover's own; it is legal when it flips at least one. Square = row * 8 + column.

const DIRECTIONS = [
    [-1, -1], [-1, 0], [-1, 1],
    [0, -1], [0, 1],
    [1, -1], [1, 0], [1, 1],
];

// The board after `side` plays `square`, or null when the move is illegal.
export function play(board, side, square) {
    if (board[square] !== 0) return null;
    const after = board.slice();
    const row = Math.trunc(square / 8);
    const column = square % 8;
    let flipped = 0;
    for (const [dr, dc] of DIRECTIONS) {
        const line = [];
        let r = row + dr;
        let c = column + dc;
        while (r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] === -side) {
            line.push(r * 8 + c);
            r += dr;
            c += dc;
        }
        if (line.length > 0 && r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] === side) {
            for (const s of line) after[s] = side;
            flipped += line.length;
        }
    }
    if (flipped === 0) return null;
    after[square] = side;
    return after;
}

export function legalMoves(board, side) {
    const moves = [];
    for (let square = 0; square < 64; ++square) if (play(board, side, square)) moves.push(square);
    return moves;
}

export function initialBoard() {
    const board = new Array(64).fill(0);
    board[27] = -1;
    board[28] = 1;
    board[35] = 1;
    board[36] = -1;
    return board;
}

export function squareOf(name) {
    return (Number(name[1]) - 1) * 8 + 'abcdefgh'.indexOf(name[0].toLowerCase());
}

export function nameOf(square) {
    return 'abcdefgh'[square % 8] + String(Math.trunc(square / 8) + 1);
}

// Plays a compact move list ("F5d6PA...", upper case Black) from `board`, checking every
// move: legal for the side whose case it has, and a pass only for a side with no move.
// Returns the final board and the side to move, or throws naming the bad move.
export function replay(list, board = initialBoard(), side = 1) {
    let current = board.slice();
    let mover = side;
    for (let at = 0, number = 1; at < list.length; at += 2, ++number) {
        const token = list.slice(at, at + 2);
        const tokenSide = token === token.toUpperCase() ? 1 : -1;
        if (tokenSide !== mover) throw new Error(`move ${number} (${token}) is by the wrong side`);
        if (token.toLowerCase() === 'pa') {
            if (legalMoves(current, mover).length > 0) throw new Error(`move ${number}: a pass with a legal move`);
        } else {
            const after = play(current, mover, squareOf(token));
            if (!after) throw new Error(`move ${number} (${token}) is illegal`);
            current = after;
        }
        mover = -mover;
    }
    return { board: current, side: mover };
}
