// The game record against the tests' own rules: undo and redo go from one choice of a
// person to the next, passes are played where a side has no move.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GameRecord } from '../../page/game-record.js';
import { BLACK, PASS, WHITE } from '../../page/formats.js';
import { legalMoves, play, replay, squareOf } from '../rules.mjs';

// The module's board calls, played by the tests' rules.
function plainRules() {
    const rules = { board: null };
    rules.setBoard = (board) => (rules.board = Array.from(board));
    rules.play = (square, side) => {
        if (!legalMoves(rules.board, side).includes(square)) return false;
        rules.board = play(rules.board, side, square);
        return true;
    };
    rules.hasMove = (side) => legalMoves(rules.board, side).length > 0;
    return rules;
}

const WIPE_OUT = 'F5f6D3g5H5f4G4f3E2h6G6h4G3e3F2d2D1h3G7f1G2h2PAc1B1e1C2c3G1c4B3h1C5b4A5a1B5a3B2a2PAa4PAc6C7c8PAa6PAe6PAh8';

function recordOf(list) {
    const rules = plainRules();
    const record = new GameRecord(rules);
    const moves = [];
    let side = BLACK;
    for (const [name] of list.matchAll(/../g)) {
        moves.push({ move: /pa/i.test(name) ? PASS : squareOf(name.toLowerCase()), side });
        side = -side;
    }
    record.start(replay('').board, BLACK, moves);
    return { record, rules };
}

test('undo goes back to the last choice of the person, past the engine\'s moves and the passes', () => {
    const { record, rules } = recordOf(WIPE_OUT);
    const engineWhite = (side) => side === BLACK;
    assert.ok(record.undo(engineWhite));
    assert.equal(record.sideToMove(), BLACK);
    assert.ok(legalMoves(rules.board, BLACK).length > 0);
    assert.equal(record.moves[record.length].move, squareOf('c7'));
    assert.ok(record.redo(engineWhite));
    assert.ok(record.atEnd);
    assert.deepEqual(rules.board, replay(WIPE_OUT).board);
});

test('with nobody to choose, undo takes one move and the passes after it', () => {
    const { record } = recordOf(WIPE_OUT);
    const nobody = () => false;
    record.undo(nobody);
    assert.equal(record.length, record.moves.length - 1);
    record.undo(nobody);
    assert.equal(record.length, record.moves.length - 3);
    record.redo(nobody);
    assert.equal(record.length, record.moves.length - 1);
});

test('a move played where the record goes on keeps the rest; another drops it', () => {
    const { record, rules } = recordOf('F5d6C3d3');
    record.goTo(2);
    assert.ok(record.play(squareOf('c3')));
    assert.equal(record.moves.length, 4);
    record.goTo(2);
    rules.setBoard(replay('F5d6').board);
    assert.ok(record.play(squareOf('c5')));
    assert.equal(record.moves.length, 3);
    assert.equal(record.sideToMove(), WHITE);
});

test('settle plays the passes of a side without a move and sees the end', () => {
    const { record } = recordOf(WIPE_OUT.slice(0, -4));
    const settled = record.settle();
    assert.deepEqual(settled, { passes: [BLACK], over: false });
    assert.ok(record.play(squareOf('h8')));
    assert.deepEqual(record.settle(), { passes: [], over: true });
});
