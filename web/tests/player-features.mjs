// The tools players expect, used by clicks and keys on a desktop and a phone: the move
// list, hint scores, level names, dark mode, the game kept and saved, the graph, the flip
// animation and the sound. Run by browser.mjs with its helpers.

import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { legalMoves, replay } from './rules.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const GAME = 'F5d6C3d3C4f4C5b3C2e6C6b4B5d2E3a6C1b1';
// Black to move with 14 empty squares.
const ENDGAME = 'D3c3B3b2B1d2E3e2D1a1F3a3F5g3F4f2F1g5H3c5C4c2G4g1H1c1D6e1B6c6B4e6C7h5G2a7H6e7A2c8E8h7B7b5A4f8';

export function playerFeatures(h) {
    const { report, drawn, moveList, readBoard, paste } = h;
    const sameBoard = async (page, list) => JSON.stringify(await readBoard(page)) === JSON.stringify(replay(list).board);

    async function loaded(page) {
        await page.select('#engine-plays', 'none');
        await paste(page, GAME);
        await drawn(page);
    }

    // The numbered move list: a click goes to that move, the keys step through the game.
    async function moveListSteps(page, where) {
        await loaded(page);
        const numbers = await page.$$eval('#move-list .number', (n) => n.map((e) => e.textContent));
        report(numbers.length === 9 && numbers[0] === '1.' && numbers[8] === '9.', `${where}: the move list is numbered by moves of both sides`, numbers.join(' '));
        await page.click('#move-list button[data-index="4"]');
        const four = GAME.slice(0, 8);
        report((await moveList(page)) === four && (await sameBoard(page, four)), `${where}: a click on move 4 shows the position after it`);
        await page.keyboard.press('ArrowLeft');
        report((await moveList(page)) === GAME.slice(0, 6) && (await sameBoard(page, GAME.slice(0, 6))), `${where}: the left arrow steps back`);
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('ArrowRight');
        report((await moveList(page)) === GAME.slice(0, 10), `${where}: the right arrow steps on`);
        await page.keyboard.press('Home');
        report((await moveList(page)) === '' && (await sameBoard(page, '')), `${where}: Home goes to the start`);
        await page.keyboard.press('End');
        report((await moveList(page)) === GAME && (await sameBoard(page, GAME)), `${where}: End goes to the last move`);
        const current = await page.$eval('#move-list [aria-current="step"]', (b) => b.dataset.index);
        report(current === '18', `${where}: the current move is marked`, current);
        // A move played back in the game goes on from there.
        await page.click('#move-list button[data-index="2"]');
        const legal = legalMoves(replay(GAME.slice(0, 4)).board, 1);
        await h.clickSquare(page, legal[legal.length - 1]);
        const list = await moveList(page);
        report(list.length === 6 && list.startsWith(GAME.slice(0, 4)), `${where}: a move played from an earlier position goes on from there`, list);
    }

    // Scores on every legal square, the best marked.
    async function hintScores(page, where) {
        await h.setRawLevel(page, 1018);
        await loaded(page);
        await page.click('#hints');
        const legal = legalMoves(replay(GAME).board, 1).length;
        const filled = await page
            .waitForFunction((n) => document.querySelectorAll('[data-hint]').length === n && document.querySelectorAll('.best-hint').length === 1, { timeout: 20_000 }, legal)
            .then(() => true, () => false);
        const hints = await page.$$eval('[data-hint]', (s) => s.map((e) => `${e.dataset.square} ${e.dataset.hint}`));
        report(filled && hints.every((hint) => /^[a-h][1-8] ([+-]?\d+|[WLD])$/.test(hint)), `${where}: each legal square shows its score, the best marked`, `${hints.length} of ${legal}: ${hints.join(', ')}`);
        // Passes ever deeper refresh the scores, up to one ply below the level (10 plies).
        const deepened = await page.waitForFunction(() => document.body.dataset.hintDepth === '8', { timeout: 30_000 }).then(() => true, () => false);
        const refreshed = await page.$$eval('[data-hint]', (s) => s.length);
        report(deepened && refreshed === legal, `${where}: deeper thinks refresh the scores, up to 8 plies`, `${await page.evaluate(() => document.body.dataset.hintDepth)} plies, ${refreshed} squares`);
        const name = await page.$eval('.best-hint', (t) => t.closest('[data-square]').getAttribute('aria-label'));
        report(/score .*best/.test(name), `${where}: a screen reader hears the score and the best`, name);
        await page.click('#hints');
        await drawn(page);
        report((await page.$$eval('[data-hint]', (s) => s.length)) === 0, `${where}: the scores go when turned off`);
    }

    // In the endgame the last pass solves each move exactly: its scores are the solver's.
    async function exactHints(page) {
        await h.setRawLevel(page, 1018);
        await page.select('#engine-plays', 'none');
        await paste(page, ENDGAME);
        await page.click('#hints');
        const deepened = await page.waitForFunction(() => document.body.dataset.hintDepth === '8', { timeout: 30_000 }).then(() => true, () => false);
        const hints = Object.fromEntries(await page.$$eval('[data-hint]', (s) => s.map((e) => [e.dataset.square, Number(e.dataset.hint)])));
        const best = await page.$eval('.best-hint', (t) => t.closest('[data-square]').dataset.square).catch(() => '');
        await page.click('#hints');
        await page.click('#solve');
        await page.waitForFunction(() => /^Solved/.test(document.getElementById('announce').textContent), { timeout: 30_000 });
        const solved = await page.$eval('#announce', (e) => e.textContent);
        const [, square, value, whose] = solved.match(/Solved: ([a-h][1-8]), ([+-]?\d+) discs? for (Black|White)/) || [];
        const forBlack = whose === 'Black' ? Number(value) : -Number(value);
        report(deepened && hints[square] === forBlack && hints[best] === forBlack, 'in the endgame the scores on the squares are the exact solve\'s', `${JSON.stringify(hints)}, best ${best}; ${solved}`);
    }

    async function levelNames(page) {
        const names = await page.$$eval('#level-preset option', (o) => o.map((e) => e.textContent));
        report(/^Beginner \(1 ply, exact from 4\)$/.test(names[0]) && names.some((n) => /^Expert /.test(n)) && names.some((n) => /^Perfect endgame /.test(n)), 'the levels have names players understand, with plies and exact depth', names.join('; '));
    }

    async function darkMode(page, where) {
        const background = () => page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
        const dark = (colour) => {
            const [r, g, b] = colour.match(/\d+/g).map(Number);
            return r + g + b < 150;
        };
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
        const system = await background();
        await page.$eval('#settings', (d) => (d.open = true));
        await page.select('#theme', 'light');
        const light = await background();
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
        await page.select('#theme', 'dark');
        const chosen = await background();
        await page.screenshot({ path: path.join(h.out, `dark-${where}.png`) });
        await page.select('#theme', 'auto');
        report(dark(system) && !dark(light) && dark(chosen), `${where}: dark colours as the system asks, and by the switch`, `${system} / ${light} / ${chosen}`);
    }

    // Kept over a reload; saved to a GGF file and opened from one.
    async function keptAndSaved(page) {
        await loaded(page);
        await page.reload({ waitUntil: 'load' });
        await h.ready(page);
        report((await moveList(page)) === GAME && (await sameBoard(page, GAME)), 'the game is kept over a reload');
        const folder = mkdtempSync(path.join(tmpdir(), 'orvane-save-'));
        // Each test page has a browser context of its own: downloads are allowed per context.
        const session = await page.browser().target().createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, browserContextId: page.browserContext().id });
        await page.click('#save-file');
        let saved = '';
        for (let i = 0; i < 50 && !saved; ++i) {
            await pause(100);
            const file = readdirSync(folder).find((name) => name.endsWith('.ggf'));
            if (file) saved = readFileSync(path.join(folder, file), 'utf8');
        }
        report(/^\(;GM\[Othello\].*B\[F5\]W\[D6\].*B\[C1\]W\[B1\];\)\s*$/.test(saved), 'Save GGF file downloads the game', saved.slice(0, 50));
        await page.click('#new-black');
        // Or the engine, playing White, answers the opened game's last move.
        await page.select('#engine-plays', 'none');
        const opened = path.join(folder, 'opened.ggf');
        writeFileSync(opened, saved.replace('B[C1]W[B1]', 'B[C1]'));
        const input = await page.$('#open-file');
        await input.uploadFile(opened);
        await page.waitForFunction((n) => document.getElementById('move-list').dataset.moves.length === n, { timeout: 5_000 }, GAME.length - 2).catch(() => {});
        report((await moveList(page)) === GAME.slice(0, -2), 'Open GGF file loads the game from the file', await moveList(page));
    }

    // The engine's scores over the game; a click on a point goes to that move.
    async function graph(page) {
        await page.click('#new-black');
        await h.setRawLevel(page, 204);
        for (let turn = 0; turn < 3; ++turn) {
            await page.waitForFunction(() => !document.body.dataset.thinking && document.body.dataset.side === 'black', { timeout: 10_000 });
            const legal = legalMoves(replay(await moveList(page)).board, 1);
            await h.clickSquare(page, legal[0]);
            await pause(100);
        }
        await page.waitForFunction(() => !document.body.dataset.thinking && Number(document.getElementById('graph').dataset.points) >= 3, { timeout: 10_000 }).catch(() => {});
        await drawn(page);
        const points = Number(await page.$eval('#graph', (g) => g.dataset.points));
        report(points >= 3, 'the graph shows the engine\'s score after each of its moves', `${points} points`);
        const index = await page.$eval('#graph .point', (p) => p.dataset.index);
        await page.$eval('#graph .point', (p) => p.dispatchEvent(new MouseEvent('click', { bubbles: true })));
        report((await moveList(page)).length === Number(index) * 2, 'a click on a point goes to that move', `move ${index}`);
        // The player's moves get a point where analysed: by Analyse, or by the hint score
        // of the square played.
        await h.setRawLevel(page, 1018);
        await loaded(page);
        await page.click('#analyse');
        await page.waitForFunction(() => !document.body.dataset.thinking && /^Analysis/.test(document.getElementById('announce').textContent), { timeout: 20_000 });
        await drawn(page);
        const analysed = await page.$$eval('#graph .point', (p) => p.map((e) => e.dataset.index));
        report(analysed.join() === '18', 'an analysis gives the player\'s move a point on the graph', analysed.join());
        await page.click('#hints');
        await page.waitForFunction(() => document.querySelectorAll('.best-hint').length === 1, { timeout: 20_000 });
        const best = await page.$eval('.best-hint', (t) => t.closest('[data-square]').dataset.square);
        await page.click(`[data-square="${best}"]`);
        await page.click('#hints');
        await drawn(page);
        const hinted = await page.$$eval('#graph .point', (p) => p.map((e) => e.dataset.index));
        report(hinted.join() === '18,19', 'a move played on its hint score gets a point too', hinted.join());
    }

    // Turned discs flip, unless the player asked for less motion; a sound where asked.
    async function flipAndSound(page) {
        await page.click('#new-black');
        await page.select('#engine-plays', 'none');
        await page.$eval('#settings', (d) => (d.open = true));
        await page.click('#sound');
        await h.clickSquare(page, 37);
        await drawn(page);
        const flipping = await page.$$eval('.disc.flip', (d) => d.map((e) => `${e.closest('[data-square]').dataset.square} ${getComputedStyle(e).animationName}`));
        report(flipping.length === 1 && flipping[0] === 'e5 flip', 'a turned disc flips', `${flipping.join(', ')} after ${await moveList(page)}`);
        await pause(350);
        await page.click('#undo');
        await drawn(page);
        const back = await page.$$eval('.disc.flip', (d) => d.length);
        report(back === 0, 'a move taken back turns its discs without a flip', `${back} flipping`);
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        await h.clickSquare(page, 37);
        await drawn(page);
        const still = await page.$$eval('.disc.flip', (d) => d.map((e) => getComputedStyle(e).animationName));
        report(still.length === 1 && still[0] === 'none', 'with less motion asked for, discs turn without flipping', still.join(' '));
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
        report(page.errors.length === 0, 'a move with sound on plays without an error', page.errors.join(' | '));
        await page.click('#sound');
    }

    // Under a game clock the engine moves within its budget: the time left spread over its
    // moves to come; the player's clock is shown where asked.
    async function clock(page, where = 'desktop') {
        const level = await page.$eval('#level-raw', (e) => e.value);
        await h.setRawLevel(page, 4000);
        await page.select('#clock', '1');
        await page.click('#new-black');
        await drawn(page);
        const shown = await page.$$eval('#clocks span', (s) => s.filter((e) => !e.hidden).map((e) => e.textContent));
        report(shown.length === 1 && shown[0] === 'White 1:00', `${where}: a clock for the engine is shown`, shown.join(', '));
        const started = Date.now();
        await h.clickSquare(page, 37);
        await page.waitForFunction(() => document.getElementById('move-list').dataset.moves.length === 4, { timeout: 10_000 });
        const took = Date.now() - started;
        // 60 s over 30 moves to come and 2 more: 1.875 s; a depth of 40 plies never ends before.
        report(took > 1500 && took < 3500, `${where}: the engine moves when its move's time is up`, `${took} ms`);
        const white = Number(await page.$eval('#clock-white', (e) => e.dataset.milliseconds));
        report(white > 57_000 && white < 59_000, `${where}: the engine's clock lost the time of its move`, `${white} ms left`);
        await page.click('#clock-person');
        await drawn(page);
        const before = Number(await page.$eval('#clock-black', (e) => e.dataset.milliseconds));
        await pause(400);
        await drawn(page);
        const after = Number(await page.$eval('#clock-black', (e) => e.dataset.milliseconds));
        const running = await page.$eval('#clock-black', (e) => !e.hidden && e.classList.contains('running'));
        report(running && after < before - 250, `${where}: the player's clock, where asked, runs on the player's turn`, `${before} then ${after} ms`);
        await page.screenshot({ path: path.join(h.out, `clock-${where}.png`) });
        await page.click('#clock-person');
        await page.select('#clock', '0');
        await drawn(page);
        report(await page.$eval('#clocks', (e) => e.hidden), `${where}: no clock is shown without one`);
        await h.setRawLevel(page, level);
    }

    async function onPhone(url) {
        const page = await h.openPage(url, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
        await h.ready(page);
        await moveListSteps(page, 'phone');
        await hintScores(page, 'phone');
        await darkMode(page, 'phone');
        await clock(page, 'phone');
        await page.screenshot({ path: path.join(h.out, 'phone-game.png') });
        await page.close();
    }

    return {
        onPage: [
            ['the move list', (page) => moveListSteps(page, 'desktop')],
            ['hint scores', (page) => hintScores(page, 'desktop')],
            ['exact hint scores', exactHints],
            ['level names', levelNames],
            ['dark mode', (page) => darkMode(page, 'desktop')],
            ['kept and saved', keptAndSaved],
            ['the graph', graph],
            ['flip and sound', flipAndSound],
            ['the clock', clock],
        ],
        onPhone,
    };
}
