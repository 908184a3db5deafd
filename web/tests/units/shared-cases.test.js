// The page's readers on the case files the terminal host's tests read too (data/notation/).

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { moveBudgetSeconds } from '../../page/clock.js';
import { readStatusLabel } from '../../page/engine.js';
import { FormatError, PASS, finalScore, gameResult, parseGameText, parseGgf, parseMoveList, parsePosition, positionText, squareName } from '../../page/formats.js';
import { levelSearches, levelThatSearches } from '../../page/levels.js';
import { caseRows } from './case-files.mjs';

const BLACK = 1;

test('move lists are read as the case file says', () => {
    for (const [text, expected] of caseRows('move-lists.txt')) {
        if (expected === 'error') {
            assert.throws(() => parseMoveList(text), undefined, text);
        } else {
            const moves = parseMoveList(text).map((move) => (move === PASS ? 'pa' : squareName(move)));
            assert.equal(moves.join(' '), expected, text);
            assert.equal(parseGameText(text).kind, 'moves', text);
        }
    }
});

test('positions are read as the case file says', () => {
    for (const [text, expected] of caseRows('positions.txt')) {
        if (expected === 'error') {
            assert.throws(() => parsePosition(text), undefined, text);
        } else {
            const { board, side } = parsePosition(text);
            assert.equal(positionText(board, side), expected, text);
            assert.equal(parseGameText(text).kind, 'position', text);
        }
    }
});

test('levels handed to the module are as the case file says', () => {
    for (const [level, empties, expected] of caseRows('levels.txt').map((row) => row.map(Number))) {
        assert.equal(levelThatSearches(level, empties), expected, `level ${level} at ${empties}`);
        assert.ok(levelSearches(expected, empties), `level ${level} at ${empties}`);
    }
});

test('the status label rewritten at any load reads as the case file says', () => {
    const bytes = (text) => Array.from({ length: 16 }, (_, i) => (i < text.length ? text.charCodeAt(i) : 0));
    for (const [before, after, at, expected] of caseRows('status-labels.txt')) {
        const old = bytes(before);
        const next = bytes(after);
        let loads = 0;
        assert.equal(readStatusLabel((index) => (loads++ < Number(at) ? old : next)[index]), expected, `${before} -> ${after} at ${at}`);
    }
});

test('finished games are counted as the case file says', () => {
    for (const [squares, engine, players, words] of caseRows('results.txt')) {
        const { board } = parsePosition(`${squares} X`);
        assert.equal(finalScore(board, BLACK), Number(engine), squares);
        const result = gameResult(board);
        assert.equal(result.ggf, Number(players), squares);
        assert.equal(result.text, words, squares);
    }
});

test('an engine move under a clock gets the budget the case file says', () => {
    for (const [left, increment, empties, budget] of caseRows('move-budgets.txt').map((row) => row.map(Number))) {
        assert.ok(Math.abs(moveBudgetSeconds(left, increment, empties) - budget) < 1e-6, `${left} s left, ${increment} s increment, ${empties} empties`);
    }
});

test('GGF games are read as the case file says', () => {
    for (const [text, start, expected] of caseRows('ggf-games.txt')) {
        if (start === 'error') {
            assert.throws(() => parseGgf(text), FormatError, text);
            continue;
        }
        const game = parseGgf(text);
        assert.equal(positionText(game.board, game.side), start, text);
        const moves = game.moves.map(({ move, side }) => `${side === BLACK ? 'B' : 'W'}${move === PASS ? 'pa' : squareName(move)}`);
        assert.equal(moves.join(' '), expected, text);
        assert.equal(parseGameText(text).kind, 'ggf', text);
    }
});
