// The page's level rule: every derived level searching (the table of cases shared with the
// terminal host program is data/notation/levels.txt, read by shared-cases.test.js).

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { LEVEL_MAX, describeLevel, levelName, levelSearches, levelThatSearches, parseLevel } from '../../page/levels.js';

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

test('a level is named for players, with its plies and exact depth as the detail', () => {
    assert.equal(levelName(106), 'Beginner (1 ply, exact from 4)');
    assert.equal(levelName(1018), 'Advanced (10 plies, exact from 16)');
    assert.equal(levelName(1222), 'Perfect endgame (12 plies, exact from 20)');
    assert.equal(levelName(705), 'Level 705 (7 plies, exact from 3)');
});
