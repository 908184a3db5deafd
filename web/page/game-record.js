// The game as the page keeps it: the start position and the moves (passes are moves too),
// of which the first `length` are played; the ones beyond are there to redo or to step to.
// The position is derived from them and set on the module's board before each call that
// reads it; the page keeps no second copy.

import { BLACK, PASS, initialBoard, squareName } from './formats.js';

export class GameRecord {
    // rules: { setBoard(board), play(square, side) -> bool, hasMove(side) -> bool }, the
    // module's board calls.
    constructor(rules) {
        this.rules = rules;
        this.start(initialBoard(), BLACK, []);
    }

    // A new game from `board` with `side` to move and `moves` ({ move, side }) played.
    start(board, side, moves, names = {}) {
        this.startBoard = Int8Array.from(board);
        this.startSide = side;
        this.moves = moves.map((entry) => ({ ...entry }));
        this.length = this.moves.length;
        this.names = { ...names };
        this.setUp();
    }

    get played() {
        return this.moves.slice(0, this.length);
    }

    get atEnd() {
        return this.length === this.moves.length;
    }

    sideToMove() {
        return this.length === 0 ? this.startSide : -this.moves[this.length - 1].side;
    }

    lastMove() {
        for (let index = this.length - 1; index >= 0; --index) {
            if (this.moves[index].move !== PASS) return this.moves[index].move;
        }
        return -1;
    }

    // Writes the position after the played moves on the module's board.
    setUp() {
        this.rules.setBoard(this.startBoard);
        for (let index = 0; index < this.length; ++index) {
            const { move, side } = this.moves[index];
            if (move !== PASS && !this.rules.play(move, side)) {
                throw new Error(`move ${index + 1}, ${squareName(move)}, of the game is illegal`);
            }
        }
    }

    // Plays a move of the side to move on the board (set up already); false when illegal.
    // The moves beyond the played ones are dropped, unless this is the next of them.
    play(square, extra = {}) {
        const side = this.sideToMove();
        if (!this.rules.play(square, side)) return false;
        this.append({ move: square, side, ...extra });
        return true;
    }

    append(entry) {
        const next = this.moves[this.length];
        const same = next !== undefined && next.move === entry.move && next.side === entry.side;
        if (!same) this.moves.length = this.length;
        this.moves[this.length] = same ? { ...next, ...entry } : entry;
        ++this.length;
    }

    // Plays the passes of a side with no move. Returns the sides that passed and whether
    // the game is over (neither side can move).
    settle() {
        const passes = [];
        for (;;) {
            const side = this.sideToMove();
            if (this.rules.hasMove(side)) return { passes, over: false };
            if (!this.rules.hasMove(-side)) return { passes, over: true };
            this.append({ move: PASS, side });
            passes.push(side);
        }
    }

    // Takes back moves to the last position where a person chose (a person's move, with
    // the engine's replies and the passes after it); with nobody or both sides played by
    // the engine, one move and the passes after it. Nothing is dropped: redo plays them
    // again.
    undo(personPlays) {
        if (this.length === 0) return false;
        const anyPerson = personPlays(BLACK) || personPlays(-BLACK);
        let entry;
        do {
            --this.length;
            entry = this.moves[this.length];
        } while (this.length > 0 && (entry.move === PASS || (anyPerson && !personPlays(entry.side))));
        this.setUp();
        return true;
    }

    // The mirror of undo: on to the next position where a person chooses.
    redo(personPlays) {
        if (this.atEnd) return false;
        const anyPerson = personPlays(BLACK) || personPlays(-BLACK);
        do {
            ++this.length;
        } while (
            !this.atEnd &&
            (this.moves[this.length].move === PASS || (anyPerson && !personPlays(this.moves[this.length].side)))
        );
        this.setUp();
        return true;
    }

    // The position after the first `length` moves.
    goTo(length) {
        const bounded = Math.max(0, Math.min(this.moves.length, length));
        if (bounded === this.length) return false;
        this.length = bounded;
        this.setUp();
        return true;
    }

    // What a reload restores.
    toJSON() {
        return { startBoard: [...this.startBoard], startSide: this.startSide, moves: this.moves, length: this.length, names: this.names };
    }

    restore(saved) {
        this.start(Int8Array.from(saved.startBoard), saved.startSide, saved.moves, saved.names);
        this.goTo(saved.length);
    }
}
