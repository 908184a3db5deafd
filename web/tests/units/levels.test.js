// The page's level rule against the terminal host program's (cli/session/Levels.h): the
// same table, and every derived level searching.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { LEVEL_MAX, describeLevel, levelSearches, levelThatSearches, parseLevel } from '../../page/levels.js';

// The table of cli/tests/LevelTests.cpp, case for case.
const CASES = [
    { level: 1018, empties: 60, expected: 1018 }, // midgame runs
    { level: 1018, empties: 16, expected: 1018 }, // exact solve runs
    { level: 6099, empties: 60, expected: 5999 }, // depth 60 at the opening: no phase runs
    { level: 1500, empties: 14, expected: 1300 }, // self-play near the end: depth capped at empties - 1
    { level: 2128, empties: 22, expected: 2128 }, // threshold 28 covers 22 empty squares
    { level: 2120, empties: 22, expected: 2120 }, // depth 21 below 22 empties
    { level: 2220, empties: 22, expected: 2120 }, // depth 22 at 22 empties: capped to 21
    { level: 6020, empties: 22, expected: 2120 }, // the deepest NBoard depth at 22 empties
    { level: 5, empties: 30, expected: 105 }, // no midgame depth and the threshold below the empties
    { level: 0, empties: 60, expected: 100 }, // the empty level at the opening
    { level: 300, empties: 1, expected: 301 }, // one empty square: no depth fits, the threshold covers it
    { level: 99, empties: 1, expected: 99 }, // a threshold above the empties already solves it
    { level: 200, empties: 2, expected: 100 }, // two empty squares: depth 1
];

test('levels that search keep their figure; the others get the nearest level that does', () => {
    for (const { level, empties, expected } of CASES) {
        assert.equal(levelThatSearches(level, empties), expected, `level ${level} at ${empties}`);
        assert.ok(levelSearches(levelThatSearches(level, empties), empties), `level ${level} at ${empties}`);
    }
});

test('every level on every count of empty squares ends up searching', () => {
    for (let level = 0; level <= LEVEL_MAX; ++level) {
        for (let empties = 1; empties <= 60; ++empties) {
            const derived = levelThatSearches(level, empties);
            if (!levelSearches(derived, empties) || derived < 0 || derived > LEVEL_MAX) {
                assert.fail(`level ${level} at ${empties} gives ${derived}`);
            }
        }
    }
});

test('a typed level is a whole number from 0 to 6099', () => {
    const cases = [
        ['1018', 1018],
        [' 0 ', 0],
        ['6099', 6099],
        ['6100', null],
        ['-1', null],
        ['10.5', null],
        ['', null],
        ['1e3', null],
    ];
    for (const [text, expected] of cases) assert.equal(parseLevel(text), expected, JSON.stringify(text));
});

test('a level is described by its depth and its solves', () => {
    assert.equal(describeLevel(1018), '10 plies, win/loss/draw at 18 and 17, exact from 16');
    assert.equal(describeLevel(106), '1 ply, win/loss/draw at 6 and 5, exact from 4');
    assert.equal(describeLevel(500), '5 plies, no endgame solve');
});
