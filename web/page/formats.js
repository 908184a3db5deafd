// Squares, positions, move lists and GGF games as text, written and read the way the
// terminal host program does. Square = row * 8 + column; a1 is square 0 (column a on the
// left, row 1 at the top) and h8 square 63. +1 is Black, -1 White, 0 empty.

export const BLACK = 1;
export const WHITE = -1;
export const PASS = -1;
export const SQUARES = 64;

const COLUMNS = 'abcdefgh';

export function squareName(square) {
    return COLUMNS[square % 8] + String(Math.trunc(square / 8) + 1);
}

// "d3" or "D3" -> 19; null for anything else.
export function parseSquare(text) {
    const match = /^([a-h])([1-8])$/i.exec(String(text).trim());
    if (!match) return null;
    return (Number(match[2]) - 1) * 8 + COLUMNS.indexOf(match[1].toLowerCase());
}

export function sideName(side) {
    return side === BLACK ? 'Black' : 'White';
}

// As move lists show a move: upper case for Black, lower case for White; "PA"/"pa" a pass.
export function moveName(move, side) {
    const name = move === PASS ? 'pa' : squareName(move);
    return side === BLACK ? name.toUpperCase() : name;
}

export function initialBoard() {
    const board = new Int8Array(SQUARES);
    board[27] = WHITE;
    board[28] = BLACK;
    board[35] = BLACK;
    board[36] = WHITE;
    return board;
}

export function countDiscs(board, side) {
    let count = 0;
    for (const square of board) if (square === side) ++count;
    return count;
}

export function countEmpties(board) {
    return countDiscs(board, 0);
}

// The final disc difference for `side`: empty squares count for nobody; a side that has
// taken every disc scores 64 plus the empty squares left (the engine's rule).
export function finalScore(board, side) {
    const own = countDiscs(board, side);
    const other = countDiscs(board, -side);
    const empties = countEmpties(board);
    if (other === 0 && own > 0) return SQUARES + empties;
    if (own === 0 && other > 0) return -(SQUARES + empties);
    return own - other;
}

const DISC_OF_CHARACTER = { X: BLACK, x: BLACK, '*': BLACK, O: WHITE, o: WHITE, 0: WHITE, '-': 0, '.': 0 };
const SIDE_OF_CHARACTER = { X: BLACK, x: BLACK, '*': BLACK, O: WHITE, o: WHITE, 0: WHITE };

class FormatError extends Error {}
export { FormatError };

function boardFromCharacters(squares, what) {
    const board = new Int8Array(SQUARES);
    for (let square = 0; square < SQUARES; ++square) {
        const disc = DISC_OF_CHARACTER[squares[square]];
        if (disc === undefined) {
            throw new FormatError(
                `${what}: square ${squareName(square)} holds '${squares[square]}', which is neither X, O nor -`,
            );
        }
        board[square] = disc;
    }
    return board;
}

// "64 characters, white space, the side to move": X x * Black, O o 0 White, - . empty.
export function parsePosition(text) {
    const trimmed = String(text).trim();
    const match = /^(\S{64})\s+(\S+)$/.exec(trimmed);
    if (!match) {
        const first = trimmed.split(/\s+/)[0] ?? '';
        throw new FormatError(
            first.length !== 64
                ? `a position has 64 squares, this one has ${first.length}`
                : 'a position is 64 squares, a space and the side to move (X or O)',
        );
    }
    const board = boardFromCharacters(match[1], 'position');
    const side = SIDE_OF_CHARACTER[match[2]];
    if (match[2].length !== 1 || side === undefined) {
        throw new FormatError(`side to move '${match[2]}' is neither X nor O`);
    }
    return { board, side };
}

export function positionText(board, side) {
    let squares = '';
    for (const disc of board) squares += disc === BLACK ? 'X' : disc === WHITE ? 'O' : '-';
    return `${squares} ${side === BLACK ? 'X' : 'O'}`;
}

// A move list: squares such as "f5d6C3", "f5 d6 c3" or "1. f5 d6 2. c3", passes as "pa"
// or "pass" (or left out). Returns the moves in order, PASS for a written pass.
export function parseMoveList(text) {
    const moves = [];
    const compact = String(text)
        .replace(/\d+\.(?!\d)/g, ' ')
        .replace(/[,;]/g, ' ')
        .trim();
    if (compact === '') throw new FormatError('the move list is empty');
    for (const token of compact.split(/\s+/)) {
        let rest = token;
        while (rest.length > 0) {
            const pass = /^(pass|pa|ps)/i.exec(rest);
            if (pass) {
                moves.push(PASS);
                rest = rest.slice(pass[0].length);
                continue;
            }
            const square = parseSquare(rest.slice(0, 2));
            if (square === null) {
                throw new FormatError(`'${rest.slice(0, 2)}' in '${token}' is not a square a1..h8`);
            }
            moves.push(square);
            rest = rest.slice(2);
        }
    }
    return moves;
}

export function moveListText(played) {
    return played.map(({ move, side }) => moveName(move, side)).join('');
}

function ggfEscape(text) {
    return String(text).replace(/[\\\]]/g, (c) => `\\${c}`);
}

// One GGF game: "(;GM[Othello]PC[...]...BO[8 <64 squares> <side>]B[d3]W[c5]...;)".
export function ggfText({ startBoard, startSide, played, black, white, date, result }) {
    let board = '';
    for (let row = 0; row < 8; ++row) {
        let line = '';
        for (let column = 0; column < 8; ++column) {
            const disc = startBoard[row * 8 + column];
            line += disc === BLACK ? '*' : disc === WHITE ? 'O' : '-';
        }
        board += ` ${line}`;
    }
    const parts = [
        '(;GM[Othello]PC[Orvane web]',
        `DT[${ggfEscape(date)}]`,
        `PB[${ggfEscape(black)}]PW[${ggfEscape(white)}]`,
        result !== undefined ? `RE[${result > 0 ? '+' : ''}${result}]` : '',
        `TY[8]BO[8${board} ${startSide === BLACK ? '*' : 'O'}]`,
    ];
    for (const { move, side } of played) {
        parts.push(`${side === BLACK ? 'B' : 'W'}[${move === PASS ? 'PA' : squareName(move).toUpperCase()}]`);
    }
    parts.push(';)');
    return parts.join('');
}

// A recorded move: "d3", "d3/1.5" or "d3/1.5/2.25"; a pass is "PA" or a prefix of "pass".
function parseRecordedMove(value) {
    const move = value.split('/')[0].trim();
    if (/^(pa|p|pas|pass)$/i.test(move)) return PASS;
    const square = parseSquare(move);
    if (square === null) throw new FormatError(`'${move}' is not a move`);
    return square;
}

// Reads the start position (BO) and the moves (B[..], W[..]); other properties are read
// and ignored. Returns { board, side, moves: [{ move, side }] }.
export function parseGgf(text) {
    const source = String(text);
    let at = 0;
    const skipSpace = () => {
        while (at < source.length && /\s/.test(source[at])) ++at;
    };
    skipSpace();
    if (source.slice(at, at + 2) !== '(;') {
        throw new FormatError(`a game must begin with '(;' at character ${at + 1}`);
    }
    at += 2;
    let start = null;
    const moves = [];
    for (;;) {
        skipSpace();
        if (at >= source.length) throw new FormatError("the game does not end with ';)'");
        if (source.slice(at, at + 2) === ';)') break;
        const nameStart = at;
        while (at < source.length && /[A-Za-z]/.test(source[at])) ++at;
        if (at === nameStart) throw new FormatError(`a property name is expected at character ${at + 1}`);
        const name = source.slice(nameStart, at).toUpperCase();
        if (source[at] !== '[') throw new FormatError(`property ${name} has no '[' at character ${at + 1}`);
        const valueStart = ++at;
        let value = '';
        while (at < source.length && source[at] !== ']') {
            if (source[at] === '\\' && at + 1 < source.length) ++at;
            value += source[at++];
        }
        if (at >= source.length) {
            throw new FormatError(`property ${name} opened at character ${valueStart} has no ']'`);
        }
        ++at;
        if (name === 'BO') {
            if (start !== null || moves.length > 0) {
                throw new FormatError(`a second BO or a BO after the moves at character ${valueStart + 1}`);
            }
            const compact = value.replace(/\s+/g, '');
            if (!compact.startsWith('8') || compact.length !== 66) {
                throw new FormatError('BO must hold 8, the 64 squares and the side to move');
            }
            const board = boardFromCharacters(compact.slice(1, 65), 'BO');
            const side = SIDE_OF_CHARACTER[compact[65]];
            if (side === undefined) throw new FormatError(`BO: side to move '${compact[65]}' is neither * nor O`);
            start = { board, side };
        } else if (name === 'B' || name === 'W') {
            moves.push({ move: parseRecordedMove(value), side: name === 'B' ? BLACK : WHITE });
        }
    }
    if (start === null) throw new FormatError('the game has no BO[..] start position');
    return { board: start.board, side: start.side, moves };
}

// What a pasted text is: a GGF game, a position or a move list.
export function parseGameText(text) {
    const trimmed = String(text).trim();
    if (trimmed.startsWith('(;')) return { kind: 'ggf', ...parseGgf(trimmed) };
    if (/^\S{64}\s+\S+$/.test(trimmed)) return { kind: 'position', ...parsePosition(trimmed), moves: [] };
    return { kind: 'moves', board: initialBoard(), side: BLACK, moves: parseMoveList(trimmed).map((move) => ({ move })) };
}

// Scores on the scale that the phase label names.
export function scaleOfLabel(label) {
    if (label.startsWith('STD')) return 'evaluation units';
    if (label.startsWith('WLD')) return 'win/loss/draw';
    if (label.startsWith('EXT')) return 'exact discs';
    return 'none';
}

export const NO_SCORE = -2147483647;
const MIDGAME_DISC_UNITS = 1000;

function signed(value) {
    return `${value > 0 ? '+' : ''}${value}`;
}

// "+12 units", "+5 discs (decided)", "win", "draw", "-4 discs", "-".
export function scoreText(score, label) {
    const scale = scaleOfLabel(label);
    if (score === NO_SCORE || scale === 'none') return '-';
    if (scale === 'evaluation units') {
        if (Math.abs(score) >= MIDGAME_DISC_UNITS) return `${signed(Math.trunc(score / MIDGAME_DISC_UNITS))} discs (decided)`;
        return `${signed(score)} units`;
    }
    if (scale === 'win/loss/draw') return score > 0 ? 'win' : score < 0 ? 'loss' : 'draw';
    return `${signed(score)} discs`;
}
