// Positions, move lists and GGF games as the page reads and writes them.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    BLACK,
    FormatError,
    NO_SCORE,
    PASS,
    WHITE,
    finalScore,
    ggfText,
    initialBoard,
    moveListText,
    parseGameText,
    parseGgf,
    parseMoveList,
    parsePosition,
    parseSquare,
    positionText,
    scoreText,
    squareName,
} from '../../page/formats.js';

const INITIAL = '---------------------------OX------XO--------------------------- X';

test('squares: a1 is square 0, h1 square 7, a8 square 56', () => {
    const cases = [
        ['a1', 0],
        ['h1', 7],
        ['d3', 19],
        ['A8', 56],
        ['h8', 63],
        ['i1', null],
        ['a9', null],
        ['a', null],
        ['d33', null],
    ];
    for (const [text, square] of cases) {
        assert.equal(parseSquare(text), square, text);
        if (square !== null) assert.equal(squareName(square), text.toLowerCase());
    }
});

test('a position reads back as it was written', () => {
    const { board, side } = parsePosition(INITIAL);
    assert.deepEqual(board, initialBoard());
    assert.equal(side, BLACK);
    assert.equal(positionText(board, side), INITIAL);
    const other = parsePosition(`${'x'.repeat(32)}${'o'.repeat(16)}${'.'.repeat(16)}   O`);
    assert.equal(other.side, WHITE);
    assert.equal(positionText(other.board, other.side), `${'X'.repeat(32)}${'O'.repeat(16)}${'-'.repeat(16)} O`);
});

test('a bad position is refused with the reason', () => {
    const cases = [
        [INITIAL.slice(1), /64 squares, this one has 63/],
        [INITIAL.replace(' X', ' Q'), /side to move 'Q'/],
        [INITIAL.replace('OX', 'OZ'), /square e4 holds 'Z'/],
        [INITIAL.replace(' X', ''), /a position/],
    ];
    for (const [text, reason] of cases) {
        assert.throws(() => parsePosition(text), (error) => error instanceof FormatError && reason.test(error.message), text);
    }
});

test('move lists: compact, spaced, numbered, with passes', () => {
    assert.deepEqual(parseMoveList('F5d6C3'), [37, 43, 18]);
    assert.deepEqual(parseMoveList('1. f5 d6 2. c3, pass  PA'), [37, 43, 18, PASS, PASS]);
    assert.throws(() => parseMoveList('f5 z9'), FormatError);
    assert.throws(() => parseMoveList('   '), FormatError);
    const played = [
        { move: 37, side: BLACK },
        { move: 43, side: WHITE },
        { move: PASS, side: BLACK },
    ];
    assert.equal(moveListText(played), 'F5d6PA');
});

test('a GGF game reads back as it was written', () => {
    const played = [
        { move: 37, side: BLACK },
        { move: 43, side: WHITE },
        { move: PASS, side: BLACK },
        { move: 18, side: WHITE },
    ];
    const text = ggfText({ startBoard: initialBoard(), startSide: BLACK, played, black: 'You', white: 'Orvane ]1018', date: '2026-01-01', result: 4 });
    assert.match(text, /^\(;GM\[Othello\]/);
    assert.match(text, /PW\[Orvane \\]1018\]/);
    assert.match(text, /RE\[\+4\]/);
    const game = parseGgf(text);
    assert.deepEqual(game.board, initialBoard());
    assert.equal(game.side, BLACK);
    assert.deepEqual(game.moves, played);
});

test('GGF as other programs write it: rows split, lower case, evaluations and times', () => {
    const text = `(;GM[Othello]PC[somewhere]PB[a]PW[b]TY[8]
      BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]
      B[f5//1.2]W[d6/-1.5/3]B[c3];)`;
    const game = parseGgf(text);
    assert.deepEqual(game.moves, [
        { move: 37, side: BLACK },
        { move: 43, side: WHITE },
        { move: 18, side: BLACK },
    ]);
    const cases = [
        ['GM[Othello]', /begin with '\(;'/],
        ['(;GM[Othello]B[f5];)', /no BO/],
        ['(;BO[8 ---- *]', /BO must hold/],
        ['(;GM[Othello', /has no '\]'/],
        (() => {
            const bad = text.replace('B[c3]', 'B[z3]');
            return [bad, /'z3' is not a move/];
        })(),
    ];
    for (const [bad, reason] of cases) {
        assert.throws(() => parseGgf(bad), (error) => error instanceof FormatError && reason.test(error.message), bad);
    }
});

test('a pasted text is taken for what it is', () => {
    assert.equal(parseGameText(INITIAL).kind, 'position');
    assert.equal(parseGameText('f5d6').kind, 'moves');
    assert.equal(parseGameText(' (;GM[Othello]BO[8 ' + INITIAL.slice(0, 64) + ' *];)').kind, 'ggf');
});

test('final scores: empty squares count for nobody; a wipe-out is 64 plus the empties', () => {
    const board = new Int8Array(64);
    board.fill(BLACK, 0, 40);
    board.fill(WHITE, 40, 60);
    assert.equal(finalScore(board, BLACK), 20);
    assert.equal(finalScore(board, WHITE), -20);
    const wipeOut = new Int8Array(64);
    wipeOut.fill(WHITE, 0, 10);
    assert.equal(finalScore(wipeOut, WHITE), 64 + 54);
    assert.equal(finalScore(wipeOut, BLACK), -(64 + 54));
});

test('scores on the scale the label names, for the side they favour', () => {
    const cases = [
        [12, 'STD PS-3', BLACK, '+12 units for Black'],
        [-12, 'STD PS-3', BLACK, '+12 units for White'],
        [0, 'STD PS-3', WHITE, 'even'],
        [-5000, 'STD LV-10', WHITE, '+5 discs for Black (decided)'],
        [1, 'WLD L-17', WHITE, 'win for White'],
        [0, 'WLD L-17', BLACK, 'draw'],
        [-2, 'EXT L-14', BLACK, '+2 discs for White'],
        [NO_SCORE, 'EXT L-14', BLACK, '-'],
        [3, 'NoBranch', BLACK, '-'],
    ];
    for (const [score, label, side, text] of cases) assert.equal(scoreText(score, label, side), text, `${score} ${label}`);
});
