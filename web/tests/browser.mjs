// The host game page in headless Chromium, used as a person would: clicks and key presses
// on the page served from the local server, every move checked by the tests' own rules.
//
//   node browser.mjs --site BUILD/site --out DIR [--chromium PATH]
//
// Prints one line per check and "N passed, N failed"; exits 1 when any failed. The whole
// run is bounded: past DEADLINE_SECONDS it stops and fails. A screenshot of the page in
// the middle of a think is left in DIR/mid-think.png.

import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { playerFeatures } from './player-features.mjs';
import { playerRows } from './player-rows.mjs';
import { initialBoard, legalMoves, nameOf, play, replay, squareOf } from './rules.mjs';

const DEADLINE_SECONDS = 330;
const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', path.join(ROOT, 'build/web/site')));
const out = path.resolve(option('--out', path.join(ROOT, 'build/web/web-test-output')));
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
// --only REGEX runs the checks whose names match (while mending one): the start-up always.
const only = new RegExp(option('--only', ''));
mkdirSync(out, { recursive: true });

const ICONS = Object.fromEntries(
    [105, 106, 107, 109].map((group) => [group, readFileSync(path.join(ROOT, `resources/icon${group}.ico`)).toString('base64')]),
);

let passed = 0;
let failed = 0;
const children = [];
let browser = null;

function report(ok, what, detail = '') {
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? 'ok' : 'FAILED'} ${what}${detail ? `: ${detail}` : ''}`);
}

async function finish(code) {
    if (browser) await browser.close().catch(() => {});
    for (const child of children) child.kill();
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(code);
}

const deadline = setTimeout(() => {
    report(false, `the run`, `still going after ${DEADLINE_SECONDS} s`);
    finish(1);
}, DEADLINE_SECONDS * 1000);

// The local server, on a free port; resolves with its address.
function serve(extra = []) {
    const portFile = path.join(tmpdir(), `orvane-web-port-${process.pid}-${children.length}`);
    rmSync(portFile, { force: true });
    const child = spawn('python3', [path.join(ROOT, 'web/serve.py'), site, '--port', '0', '--quiet', '--port-file', portFile, ...extra], {
        stdio: ['ignore', 'ignore', 'inherit'],
    });
    children.push(child);
    return new Promise((resolve, reject) => {
        const started = Date.now();
        const look = () => {
            if (existsSync(portFile)) {
                const port = readFileSync(portFile, 'utf8').trim();
                if (port) return resolve(`http://127.0.0.1:${port}/`);
            }
            if (child.exitCode !== null) return reject(new Error(`the server ended with ${child.exitCode}`));
            if (Date.now() - started > 10_000) return reject(new Error('the server did not start'));
            setTimeout(look, 50);
        };
        look();
    });
}

async function openPage(url, viewport = { width: 1100, height: 900 }) {
    // A context of its own: no game kept from another page's visit.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.warnings = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error') page.errors.push(message.text());
        if (message.type() === 'warn') page.warnings.push(message.text());
    });
    await page.setViewport(viewport);
    await page.goto(url, { waitUntil: 'load' });
    return page;
}

async function ready(page) {
    await page.waitForFunction(() => ['ready', 'exited', 'failed', 'not-isolated'].includes(document.body.dataset.state), { timeout: 20_000 });
    return page.evaluate(() => document.body.dataset.state);
}

// The page draws once per animation frame: what a person sees is there after the next one.
const drawn = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

// The board as the page shows it: +1 Black, -1 White, 0 empty.
async function readBoard(page) {
    await drawn(page);
    return page.$$eval('[data-square]', (squares) =>
        squares.map((s) => (s.dataset.disc === 'black' ? 1 : s.dataset.disc === 'white' ? -1 : 0)),
    );
}

const text = async (page, selector) => (await drawn(page), page.$eval(selector, (e) => e.textContent));
// The page's move list, '' for none.
const moveList = async (page) => (await drawn(page), page.$eval('#move-list', (e) => e.dataset.moves || ''));

// A game of random legal moves from the initial position until `empties` squares are
// empty, as a compact move list with its passes.
function randomGameList(empties, seed) {
    let state = seed;
    const random = (n) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state % n;
    };
    let board = initialBoard();
    let side = 1;
    let list = '';
    while (board.filter((d) => d === 0).length > empties) {
        const legal = legalMoves(board, side);
        if (legal.length === 0) {
            if (legalMoves(board, -side).length === 0) break;
            list += side === 1 ? 'PA' : 'pa';
        } else {
            const square = legal[random(legal.length)];
            board = play(board, side, square);
            list += side === 1 ? nameOf(square).toUpperCase() : nameOf(square);
        }
        side = -side;
    }
    return { list, board, side };
}

function positionText(board, side) {
    return `${board.map((d) => (d === 1 ? 'X' : d === -1 ? 'O' : '-')).join('')} ${side === 1 ? 'X' : 'O'}`;
}

async function paste(page, value) {
    await page.$eval('#game-text', (area) => (area.value = ''));
    await page.type('#game-text', value);
    await page.click('#load-text');
}
const dataset = async (page) => (await drawn(page), page.evaluate(() => ({ ...document.body.dataset })));

async function setRawLevel(page, level) {
    await page.evaluate(() => {
        const settings = document.getElementById('settings');
        if (settings) settings.open = true;
    });
    await page.click('#level-raw', { clickCount: 3 });
    await page.type('#level-raw', String(level));
    await page.keyboard.press('Tab');
}

async function clickSquare(page, square) {
    await page.click(`[data-square="${nameOf(square)}"]`);
}

// Waits for the module's box, checks it, closes it with OK and checks that the module
// let it go (MesboxStatus 0).
async function closeBox(page, what, caption, message) {
    await page.waitForFunction(() => document.getElementById('message-box').open, { timeout: 10_000 });
    const shown = await page.evaluate(() => ({
        caption: document.getElementById('message-box-caption').textContent,
        message: document.getElementById('message-box-text').textContent,
    }));
    report(caption.test(shown.caption) && message.test(shown.message), `${what}: the module's box`, `"${shown.caption}": "${shown.message}"`);
    const held = await page.evaluate(() => document.body.dataset.messageBox);
    await page.click('#message-box-ok');
    await page.waitForFunction(() => !document.getElementById('message-box').open, { timeout: 5_000 });
    return { shown, held };
}

async function faviconGroup(page) {
    const href = await page.$eval('#favicon', (link) => link.getAttribute('href'));
    const data = href.replace(/^data:image\/x-icon;base64,/, '');
    const group = Object.keys(ICONS).find((g) => ICONS[g] === data);
    return group ? Number(group) : null;
}

// ------------------------------------------------------------------------- scenarios

async function startUp(url) {
    const page = await openPage(url);
    const state = await ready(page);
    report(state === 'ready', 'the page starts and its engine is ready', state);
    const figures = await page.evaluate(() => {
        // Each worker loads the worker script again; the browser's cache serves all but one.
        const files = new Map();
        for (const entry of [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]) {
            files.set(entry.name.split('/').pop() || 'index.html', entry.encodedBodySize || 0);
        }
        return {
            startupMs: Number(document.body.dataset.startupMs),
            bytes: [...files.values()].reduce((sum, bytes) => sum + bytes, 0),
            files: [...files].map(([name, bytes]) => `${name} ${bytes}`),
        };
    });
    console.log(`# start-up to a playable board: ${figures.startupMs} ms; the page downloads ${figures.bytes} bytes: ${figures.files.join(', ')}`);
    report((await faviconGroup(page)) === 105, 'Initialize makes icon 105 the favicon');
    const board = await readBoard(page);
    report(JSON.stringify(board) === JSON.stringify(initialBoard()), 'the board shows the initial position');
    const legal = await page.$$eval('[data-disc="legal"]', (s) => s.map((e) => e.dataset.square).sort());
    report(JSON.stringify(legal) === JSON.stringify(['c4', 'd3', 'e6', 'f5']), 'the legal moves of Black are marked', legal.join(' '));
    await page.click('#show-legal');
    await drawn(page);
    const hidden = await page.$$eval('[data-disc="legal"]', (s) => s.length);
    report(hidden === 0, 'legal moves can be turned off');
    await page.click('#show-legal');

    // The window icon, as SetWindowIcon sets it.
    await page.select('#window-icon', '2');
    report((await faviconGroup(page)) === 107, 'the favicon follows SetWindowIcon(2): icon 107');
    await page.select('#window-icon', '3');
    report((await faviconGroup(page)) === 109, 'the favicon follows SetWindowIcon(3): icon 109');
    await page.select('#window-icon', '0');
    return page;
}

// A whole game against the engine at a low level, the person's moves picked at random
// among the legal ones, every move of both sides checked by the tests' rules.
async function wholeGame(page) {
    await page.click('#new-black');
    await setRawLevel(page, 204);
    let seed = 12345;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    let moves = 0;
    for (let turn = 0; turn < 80; ++turn) {
        await page.waitForFunction(() => !document.body.dataset.thinking && (document.body.dataset.side === 'black' || document.body.dataset.over === 'yes'), { timeout: 20_000 });
        const list = await moveList(page);
        let replayed;
        try {
            replayed = replay(list);
        } catch (error) {
            report(false, 'every move of the game is legal', `${error.message} in ${list}`);
            return;
        }
        const shown = await readBoard(page);
        if (JSON.stringify(shown) !== JSON.stringify(replayed.board)) {
            report(false, 'the board is the move list played by the rules', list);
            return;
        }
        if ((await dataset(page)).over === 'yes') break;
        const legal = legalMoves(replayed.board, 1);
        if (replayed.side !== 1 || legal.length === 0) {
            report(false, 'Black is to move with a legal move', list);
            return;
        }
        const square = legal[random(legal.length)];
        // Half the moves by click, half typed.
        if (moves % 2 === 0) {
            await clickSquare(page, square);
        } else {
            await page.click('#move-input', { clickCount: 3 });
            await page.type('#move-input', nameOf(square));
            await page.keyboard.press('Enter');
        }
        ++moves;
    }
    const list = await moveList(page);
    const final = replay(list);
    const over = legalMoves(final.board, 1).length === 0 && legalMoves(final.board, -1).length === 0;
    report(over, 'a whole game played to its end, every move legal', `${list.length / 2} moves: ${list}`);
    const black = final.board.filter((d) => d === 1).length;
    const white = final.board.filter((d) => d === -1).length;
    // The empty squares go to the winner.
    const empties = 64 - black - white;
    const result = black === white ? /Draw/ : new RegExp(`${black > white ? 'Black' : 'White'} wins ${Math.max(black, white) + empties}-${Math.min(black, white)}`);
    const { held } = await closeBox(page, 'the end of the game', /^Game over$/, result);
    report(held === 'open', 'MesboxStatus is 1 while the box is open', held);
    await page.waitForFunction(() => document.body.dataset.messageBox === 'closed', { timeout: 5_000 }).then(
        () => report(true, 'MesboxStatus is 0 once the box is closed'),
        () => report(false, 'MesboxStatus is 0 once the box is closed'),
    );
}

// A think watched as it runs: the progress bar and the label change and end at 100%.
async function watchThink(page) {
    // 16 empty squares after a fixed game; solved exactly after the midgame.
    await page.click('#new-black');
    await page.select('#engine-plays', 'none');
    const game = randomGameList(16, 2024);
    await paste(page, game.list);
    report((await moveList(page)) === game.list, 'a pasted move list is played through', game.list);
    // A midgame deep enough to be seen: its last pass lasts many of the page's polls.
    await setRawLevel(page, 1418);
    const progress = [];
    const labels = new Set();
    const midgameScores = new Set();
    // Every label the page draws, caught as it is drawn: a midgame pass can come and go
    // between two of the samples below on a loaded machine.
    await page.evaluate(() => {
        const label = document.getElementById('think-label');
        window.labelsDrawn = new Set();
        new MutationObserver(() => window.labelsDrawn.add(label.textContent)).observe(label, {
            childList: true,
            characterData: true,
            subtree: true,
        });
    });
    await page.click('#analyse');
    const started = Date.now();
    let screenshot = false;
    while (Date.now() - started < 60_000) {
        const sample = await page.evaluate(() => ({
            value: Number(document.getElementById('think-progress').value),
            label: document.getElementById('think-label').textContent,
            score: document.getElementById('think-score').textContent,
            thinking: document.body.dataset.thinking || '',
        }));
        progress.push(sample.value);
        labels.add(sample.label);
        if (sample.thinking && sample.label.startsWith('EXT')) midgameScores.add(sample.score);
        if (!screenshot && sample.value > 60 && sample.thinking) {
            await page.screenshot({ path: path.join(out, 'mid-think.png') });
            screenshot = true;
        }
        if (!sample.thinking) break;
        await new Promise((r) => setTimeout(r, 25));
    }
    const distinct = new Set(progress).size;
    await drawn(page);
    for (const label of await page.evaluate(() => [...window.labelsDrawn])) labels.add(label);
    const last = await page.$eval('#think-progress', (e) => Number(e.value));
    const increasing = progress.every((v, i) => i === 0 || v >= progress[i - 1]);
    report(distinct >= 3 && increasing, 'the progress bar moves forward during the think', `${distinct} values`);
    report(labels.size >= 3, 'the phase label changes during the think', [...labels].join(', '));
    report(
        midgameScores.size > 0 && [...midgameScores].every((score) => / units for (Black|White)$|decided|^even$|^-$/.test(score)),
        'until the endgame reports, its label does not rename the midgame score',
        [...midgameScores].join(', '),
    );
    report(last === 256 && (await text(page, '#think-percent')) === '100%', 'the think ends at 100%');
    report(screenshot, 'a screenshot of the page mid-think is saved', path.join(out, 'mid-think.png'));
    report(/^Analysis: [a-h][1-8], (\+\d+ discs for (Black|White)|draw) \(EXT L-16\)/.test(await text(page, '#announce')), 'the analysis names its move and exact score', await text(page, '#announce'));
    report((await moveList(page)) === game.list, 'analysis plays no move');

    // The exact solve of the same position: no midgame phase.
    await page.click('#solve');
    await page.waitForFunction(() => !document.body.dataset.thinking, { timeout: 60_000 });
    const solved = await text(page, '#announce');
    report(/^Solved: [a-h][1-8], (\+\d+ discs for (Black|White)|draw) \(EXT L-16\)/.test(solved), 'Solve exactly solves the position', solved);
}

// A deep think stopped with Stop: it ends within 100 ms of the click and the engine plays
// the move it last reported.
async function stopDeepThink(page) {
    await page.click('#new-white');
    await setRawLevel(page, 6099);
    await page.click('#new-white');
    // Level 6099 runs no phase at the opening (depth 60 of 60 squares, no solve so early):
    // the page hands the module a level that searches, the deepest affordable midgame.
    const label = await page
        .waitForFunction(() => /^STD (PS|LV)-14$/.test(document.getElementById('think-label').textContent), { timeout: 60_000, polling: 10 })
        .then(() => page.$eval('#think-label', (e) => e.textContent), () => page.$eval('#think-label', (e) => e.textContent));
    report(/^STD (PS|LV)-14$/.test(label), 'a level that searches nothing is adjusted to one that searches', label);
    await page.waitForFunction(() => document.getElementById('move-list').dataset.moves.length === 2, { timeout: 60_000 });
    // 25 plies at the opening run far longer than the test.
    await page.click('#new-white');
    await setRawLevel(page, 2500);
    await page.click('#new-white');
    await page.waitForFunction(() => document.body.dataset.thinking === 'play', { timeout: 10_000 });
    await new Promise((r) => setTimeout(r, 1500));
    const groups = new Set();
    for (let i = 0; i < 8; ++i) {
        groups.add(await faviconGroup(page));
        await new Promise((r) => setTimeout(r, 120));
    }
    report(groups.size >= 2 && [...groups].every((g) => g !== null), 'the favicon turns through the module icons while the engine thinks', [...groups].join(' '));
    await page.evaluate(() => {
        window.stopWatch = {};
        document.getElementById('move-now').addEventListener(
            'click',
            () => {
                window.stopWatch.clickedAt = performance.now();
                window.stopWatch.shownBest = document.getElementById('think-best').textContent;
            },
            { capture: true, once: true },
        );
        new MutationObserver((changes, observer) => {
            if (!document.body.dataset.thinking) {
                window.stopWatch.endedAt = performance.now();
                observer.disconnect();
            }
        }).observe(document.body, { attributes: true });
    });
    await page.click('#move-now');
    await page.waitForFunction(() => window.stopWatch.endedAt !== undefined, { timeout: 5_000 });
    const watch = await page.evaluate(() => window.stopWatch);
    const elapsed = watch.endedAt - watch.clickedAt;
    report(elapsed < 100, 'Move now ends a deep think within 100 ms of the click', `${elapsed.toFixed(1)} ms`);
    const list = await moveList(page);
    const shown = watch.shownBest.split(' ')[0];
    report(list.length === 2 && list === shown.toUpperCase(), 'the move last reported is played', `${list} (shown best ${watch.shownBest})`);
    const legal = replay(list);
    report(legal.side === -1, 'the played move is legal');
    report((await faviconGroup(page)) === 105, 'the favicon is the chosen icon again once the think has ended');
}

// The engine against itself at a low level: one think after another to the game's end.
async function selfPlay(page) {
    await setRawLevel(page, 101);
    await page.select('#pace', '0');
    await page.click('#new-self');
    await page.waitForFunction(() => document.body.dataset.over === 'yes', { timeout: 60_000 });
    const list = await moveList(page);
    let legal = true;
    try {
        replay(list);
    } catch (error) {
        legal = false;
    }
    report(legal && list.length >= 2 * 50, 'the engine plays itself to the end, every move legal', `${list.length / 2} moves`);
    await closeBox(page, 'the end of the engine\'s game', /^Game over$/, /wins|Draw/);
}

// Thinks started and stopped as fast as a person can click: each starts, each stops, and
// the module's worker pool never runs dry.
async function startAndStop(page) {
    await page.click('#new-black');
    await page.select('#engine-plays', 'none');
    await setRawLevel(page, 6099);
    let started = 0;
    for (let i = 0; i < 30; ++i) {
        await page.click('#analyse');
        if ((await dataset(page)).thinking === 'analyse') ++started;
        await page.click('#stop');
    }
    report(started === 30 && !(await dataset(page)).thinking, 'thirty thinks started and stopped in a row', `${started} started`);
}

// Undo takes back the person's move with the engine's reply; redo plays them again.
async function undoRedo(page) {
    await page.click('#new-black');
    await setRawLevel(page, 102);
    await clickSquare(page, squareOf('f5'));
    await page.waitForFunction(() => !document.body.dataset.thinking && document.getElementById('move-list').dataset.moves.length === 4, { timeout: 10_000 });
    const afterTwo = await moveList(page);
    await page.click('#undo');
    const undone = await moveList(page);
    report(undone === '' && JSON.stringify(await readBoard(page)) === JSON.stringify(initialBoard()), 'undo takes back the move and the reply', `${afterTwo} -> ${undone}`);
    await page.click('#redo');
    const redone = await moveList(page);
    report(redone === afterTwo && JSON.stringify(await readBoard(page)) === JSON.stringify(replay(afterTwo).board), 'redo plays them again', redone);
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    report((await moveList(page)) === '', 'Ctrl+Z undoes');
}

// Positions and games in and out.
async function pasteGames(page) {
    await page.select('#engine-plays', 'none');
    const game = randomGameList(30, 77);
    const position = positionText(game.board, game.side);
    await paste(page, position);
    const board = await readBoard(page);
    const side = game.side === 1 ? 'black' : 'white';
    report(JSON.stringify(board) === JSON.stringify(game.board) && (await dataset(page)).side === side, `a pasted position is set up, ${side} to move`, position);
    await page.click('#copy-position');
    report((await page.$eval('#game-text', (a) => a.value)) === position, 'the position is copied out as it came in');

    const ggf = '(;GM[Othello]PC[elsewhere]PB[a]PW[b]TY[8]BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]B[f5]W[d6//1.5]B[c3]W[d3]B[c4];)';
    await paste(page, ggf);
    const list = await moveList(page);
    report(list === 'F5d6C3d3C4', 'a pasted GGF game is played through', list);
    report(JSON.stringify(await readBoard(page)) === JSON.stringify(replay('F5d6C3d3C4').board), 'the board is the GGF game by the rules');
    await page.click('#copy-ggf');
    const copied = await page.$eval('#game-text', (a) => a.value);
    report(/^\(;GM\[Othello\].*BO\[8 -{8} -{8} -{8} ---O\*--- ---\*O--- -{8} -{8} -{8} \*\]B\[F5\]W\[D6\]B\[C3\]W\[D3\]B\[C4\];\)$/.test(copied), 'the game is copied out as GGF', copied);
    await page.click('#copy-moves');
    report((await page.$eval('#game-text', (a) => a.value)) === 'F5d6C3d3C4', 'the game is copied out as a move list');

    await paste(page, 'f5 d6 a1');
    await closeBox(page, 'an illegal move in a pasted list', /could not be loaded/, /Move 3, a1, is not legal for Black/);
    report((await moveList(page)) === 'F5d6C3d3C4', 'a bad paste leaves the game as it was');
}

// Phone-sized: the board fits the screen's width and the controls follow below.
async function phone(url) {
    const page = await openPage(url, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await ready(page);
    const box = await page.$eval('svg.board', (svg) => svg.getBoundingClientRect().toJSON());
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    report(box.width > 300 && box.width <= 390 && width <= 390, 'on a phone the board fills the width without scrolling sideways', `${box.width.toFixed(0)} px of ${width}`);
    await page.tap('[data-square="d3"]');
    await page.waitForFunction(() => document.getElementById('move-list').dataset.moves.startsWith('D3'), { timeout: 10_000 }).then(
        () => report(true, 'a tap plays a move'),
        () => report(false, 'a tap plays a move'),
    );
    await page.screenshot({ path: path.join(out, 'phone.png') });
    await page.close();
}

async function keyboardOnly(page) {
    await page.click('#new-black');
    await page.$eval('[data-square="d3"]', (square) => square.focus());
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown'); // f5
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('move-list').dataset.moves.startsWith('F5'), { timeout: 5_000 }).then(
        () => report(true, 'the arrow keys and Enter play a move'),
        () => report(false, 'the arrow keys and Enter play a move'),
    );
}

// Served without the headers: the page's service worker adds them and the page runs; where
// no service worker may run, the page says what the server must send.
async function withoutIsolation(url) {
    const context = await browser.createBrowserContext();
    const helped = await context.newPage();
    await helped.goto(url, { waitUntil: 'load' });
    const helpedState = await ready(helped).catch((error) => error.message);
    report(helpedState === 'ready', 'without the headers the service worker isolates the page and the engine runs', helpedState);
    await context.close();

    const page = await browser.newPage();
    await page.setBypassServiceWorker(true);
    await page.goto(url, { waitUntil: 'load' });
    const state = await ready(page);
    const message = await page.$eval('#isolation-error', (e) => (e.hidden ? '' : e.textContent));
    report(
        state === 'not-isolated' && message.includes('Cross-Origin-Opener-Policy: same-origin') && message.includes('Cross-Origin-Embedder-Policy: require-corp'),
        'without the isolation headers the page says what the server must send',
    );
    await page.close();
}

// A browser without WebAssembly SIMD (V8 gives it up without SSE4.1) is told what it lacks.
async function withoutSimd(url) {
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    const plain = await puppeteer.launch({ executablePath: chromium, headless: true, args: [...args, '--js-flags=--no-enable-sse4-1'] });
    try {
        const page = await plain.newPage();
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => document.body.dataset.state, { timeout: 20_000 });
        const state = await page.evaluate(() => document.body.dataset.state);
        const message = await page.$eval('#startup', (e) => e.textContent);
        report(state === 'no-simd' && message.includes('WebAssembly SIMD'), 'a browser without WebAssembly SIMD is told the page needs it', `${state}: ${message}`);
    } finally {
        await plain.close();
    }
}

async function versionMismatch(url) {
    const page = await openPage(`${url}?interface=${0x300a07}`);
    const state = await ready(page);
    report(state === 'exited', 'a host of another interface version is refused', state);
    await closeBox(page, 'the version error', /^Orvane 3\.00\.a08$/, /^Version error\.$/);
    const stopped = await page.$eval('#engine-stopped', (e) => !e.hidden);
    const game = await page.$eval('#game', (e) => !e.hidden);
    report(stopped && !game, 'the page says the engine has stopped and offers no board');
    await page.close();
}

async function main() {
    const url = await serve();
    const bareUrl = await serve(['--no-isolation']);
    // Debian's Chromium runs as root only without its sandbox.
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

    const rows = playerRows({ report, drawn, text, moveList, readBoard, paste, closeBox, setRawLevel, dataset, clickSquare, openPage, ready, root: ROOT, out });
    const features = playerFeatures({ report, drawn, moveList, readBoard, paste, setRawLevel, clickSquare, openPage, ready, out });
    const scenarios = [
        ['start-up', async () => {
            const page = await startUp(url);
            for (const [name, run] of [
                ...rows.onPage,
                ...features.onPage,
                ['keyboard', keyboardOnly],
                ['undo and redo', undoRedo],
                ['pasting', pasteGames],
                ['watching a think', watchThink],
                ['stopping a deep think', stopDeepThink],
                ['starting and stopping', startAndStop],
                ['self-play', selfPlay],
                ['a whole game', wholeGame],
            ].filter(([name]) => only.test(name))) {
                try {
                    await run(page);
                } catch (error) {
                    report(false, name, error.message);
                }
            }
            report(page.errors.length === 0, 'no script errors on the page', page.errors.join(' | '));
            // The module warns on the console when the page blocks its main thread.
            report(page.warnings.length === 0, 'no warnings on the console', page.warnings.join(' | '));
        }],
        ['phone', () => phone(url)],
        ['layouts', () => rows.layouts(url)],
        ['features on a phone', () => features.onPhone(url)],
        ['reloads without isolation', () => rows.reloadsWithoutIsolation(bareUrl)],
        ['without isolation', () => withoutIsolation(bareUrl)],
        ['version mismatch', () => versionMismatch(url)],
        ['without SIMD', () => withoutSimd(url)],
    ];
    for (const [name, run] of scenarios.filter(([name]) => name === 'start-up' || only.test(name))) {
        try {
            await run();
        } catch (error) {
            report(false, name, error.message);
        }
    }
    clearTimeout(deadline);
    await finish(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((error) => {
    report(false, 'the test run', error.stack || error.message);
    finish(1);
});
