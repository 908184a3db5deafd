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

// The side to move as positions write it: X or * Black, O White, or the word.
const SIDE_OF_WORD = { x: BLACK, '*': BLACK, black: BLACK, o: WHITE, 0: WHITE, white: WHITE };

// A position: the 64 squares a1, b1, ..., h8 (X x * Black, O o 0 White, - . empty), on one
// line or over several (8 rows of 8), then the side to move (X, *, O or the word Black or
// White), on the same line or the next.
export function parsePosition(text) {
    const trimmed = String(text).trim();
    const match = /^([\s\S]*?)\s+(\S+)$/.exec(trimmed);
    const squares = match ? match[1].replace(/\s+/g, '') : trimmed.replace(/\s+/g, '');
    if (!match || squares.length !== 64) {
        throw new FormatError(
            squares.length !== 64
                ? `a position has 64 squares, this one has ${squares.length}`
                : 'a position is 64 squares, a space and the side to move (X or O)',
        );
    }
    const board = boardFromCharacters(squares, 'position');
    const side = SIDE_OF_WORD[match[2].toLowerCase()];
    if (side === undefined) throw new FormatError(`side to move '${match[2]}' is neither X nor O`);
    return { board, side };
}

// Whether a text is meant as a position: 64 board characters before the side to move.
function looksLikePosition(text) {
    const match = /^([\s\S]*?)\s+(\S+)$/.exec(text);
    return match !== null && /^[XxO0o*.\-]{64}$/.test(match[1].replace(/\s+/g, ''));
}

export function positionText(board, side) {
    let squares = '';
    for (const disc of board) squares += disc === BLACK ? 'X' : disc === WHITE ? 'O' : '-';
    return `${squares} ${side === BLACK ? 'X' : 'O'}`;
}

// A move list, read as the terminal host program reads it: squares such as "f5d6C3",
// "f5 d6 c3", "f5-d6-c3", "f5,d6;c3" or "1. f5 d6 2. c3" (move numbers, which never start
// with 0, are skipped), passes
// as "pa" or "pass" in any case (or left out). Returns the moves in order, PASS for a
// written pass.
export function parseMoveList(text) {
    const source = String(text);
    const moves = [];
    const separator = /[\s,;-]/;
    let at = 0;
    for (;;) {
        while (at < source.length && separator.test(source[at])) ++at;
        if (at >= source.length) break;
        const rest = source.slice(at);
        const number = /^[1-9]\d*\./.exec(rest);
        if (number) {
            at += number[0].length;
            continue;
        }
        const pass = /^pa(ss)?/i.exec(rest);
        if (pass) {
            moves.push(PASS);
            at += pass[0].length;
            continue;
        }
        const square = parseSquare(rest.slice(0, 2));
        if (square === null) {
            const word = /^[^\s,;-]*/.exec(rest)[0];
            throw new FormatError(`move ${moves.length + 1} ('${word}' at character ${at + 1}) is not a square a1..h8 or a pass`);
        }
        moves.push(square);
        at += 2;
    }
    if (moves.length === 0) throw new FormatError('no moves given');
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
// A GGF move: the square or a pass, then an evaluation and a time in seconds, each after a
// '/' and each optional; the two figures are checked and left.
function parseRecordedMove(value) {
    const [moveText, evaluation = '', seconds = '', ...more] = value.split('/');
    if (more.length > 0) throw new FormatError(`'${value}' has more than two '/'`);
    const move = moveText.trim();
    const decimal = (text) => /^\+?[-\d.]+$/.test(text) && Number.isFinite(Number(text.replace(/^\+/, '')));
    if (evaluation.trim() !== '' && !decimal(evaluation.trim())) throw new FormatError(`evaluation '${evaluation.trim()}' is not a number`);
    if (seconds.trim() !== '' && !(decimal(seconds.trim()) && Number(seconds) >= 0)) {
        throw new FormatError(`time '${seconds.trim()}' is not a number of seconds`);
    }
    if (/^(pa|p|pas|pass)$/i.test(move)) return PASS;
    const square = parseSquare(move);
    if (square === null) throw new FormatError(`'${move}' is not a move`);
    return square;
}

// Reads the start position (BO) and the moves (B[..], W[..]); other properties are read
// and ignored. Returns { board, side, moves: [{ move, side }], names: { black, white },
// end }, end the index just past the game's ';)'.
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
    const names = {};
    for (;;) {
        skipSpace();
        if (at >= source.length) throw new FormatError("the game does not end with ';)'");
        if (source.slice(at, at + 2) === ';)') {
            at += 2;
            break;
        }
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
        } else if (name === 'PB' || name === 'PW') {
            names[name === 'PB' ? 'black' : 'white'] = value;
        } else if (name === 'GM' && value.trim().toLowerCase() !== 'othello') {
            throw new FormatError(`GM[${value}] is not a game of Othello`);
        } else if (name === 'TY' && !['', '8'].includes(value.replace(/\D/g, ''))) {
            throw new FormatError(`TY[${value}] is not a game on 8 x 8 squares, the engine's board`);
        }
    }
    if (start === null) throw new FormatError('the game has no BO[..] start position');
    return { board: start.board, side: start.side, moves, names, end: at };
}

// What a pasted text is: a GGF game, a position or a move list.
// `unread` names what the text holds beyond the one game read ('' when nothing).
export function parseGameText(text) {
    const trimmed = String(text).trim();
    if (trimmed.startsWith('(;')) {
        const game = parseGgf(trimmed);
        const more = (trimmed.slice(game.end).match(/\(;/g) || []).length;
        const unread = more === 0 ? '' : more === 1 ? 'the second game was not read' : `the ${more} games after the first were not read`;
        return { kind: 'ggf', ...game, unread };
    }
    if (looksLikePosition(trimmed)) return { kind: 'position', ...parsePosition(trimmed), moves: [], names: {}, unread: '' };
    const moves = parseMoveList(trimmed).map((move) => ({ move }));
    return { kind: 'moves', board: initialBoard(), side: BLACK, moves, names: {}, unread: '' };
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

// What "units" are, for the tooltip and the legend beside a midgame score.
export const UNITS_LEGEND =
    "units: the engine's estimate of the position, not a count of discs; a game it sees decided counts 1000 per disc";

// A score for the side `side` as a player reads it: named for the side it favours, "+6
// units for White", "+5 discs for Black (decided)", "win for Black", "draw", "even", "-".
export function scoreText(score, label, side) {
    const scale = scaleOfLabel(label);
    if (score === NO_SCORE || scale === 'none') return '-';
    const favoured = score >= 0 ? side : -side;
    const size = Math.abs(score);
    const whose = `for ${sideName(favoured)}`;
    if (scale === 'evaluation units') {
        if (size >= MIDGAME_DISC_UNITS) return `+${Math.trunc(size / MIDGAME_DISC_UNITS)} discs ${whose} (decided)`;
        return size === 0 ? 'even' : `+${size} units ${whose}`;
    }
    if (scale === 'win/loss/draw') return score === 0 ? 'draw' : `win ${whose}`;
    return size === 0 ? 'draw' : `+${size} discs ${whose}`;
}

// A score from Black's view on one scale for the graph: discs where the phase gives discs,
// evaluation units over 8 otherwise (about a disc each), null where there is none.
export function blackViewDiscs(score, label, side) {
    const scale = scaleOfLabel(label);
    if (score === NO_SCORE || scale === 'none') return null;
    const black = side === BLACK ? score : -score;
    if (scale === 'evaluation units') return Math.abs(black) >= MIDGAME_DISC_UNITS ? black / MIDGAME_DISC_UNITS : black / 8;
    if (scale === 'win/loss/draw') return Math.sign(black) * 2;
    return black;
}

// A finished game as players count it: the empty squares go to the winner, so a wipe-out
// is 64-0. `ggf` is the GGF result from Black's view in the same convention; `engine` the
// engine's own measure for the winner (empty squares for nobody, a wipe-out 64 plus the
// empty squares), which `note` names where it differs.
export function gameResult(board) {
    const black = countDiscs(board, BLACK);
    const white = countDiscs(board, WHITE);
    const empties = countEmpties(board);
    const onBoard = `${black}-${white}`;
    if (black === white) {
        return { winner: 0, ggf: 0, engine: 0, text: `Draw, ${onBoard}`, note: empties > 0 ? `${empties} squares empty` : '' };
    }
    const winner = black > white ? BLACK : WHITE;
    const high = Math.max(black, white) + empties;
    const low = Math.min(black, white);
    const margin = high - low;
    const engine = finalScore(board, winner);
    const notes = [];
    if (empties > 0) notes.push(`${onBoard} on the board; the ${empties} empty squares go to the winner`);
    if (engine !== margin) notes.push(`the engine's own measure: +${engine}`);
    return { winner, ggf: winner === BLACK ? margin : -margin, engine, text: `${sideName(winner)} wins ${high}-${low}`, note: notes.join('; ') };
}
