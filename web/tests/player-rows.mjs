// What players met on the page, each as they met it (clicks, keys, pastes), and the tools
// they expect: run by browser.mjs with its helpers.

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { initialBoard, legalMoves, nameOf, play, replay } from './rules.mjs';

// A game White wins by taking every disc, 14 squares left empty; Black passes on the way.
const WIPE_OUT = 'F5f6D3g5H5f4G4f3E2h6G6h4G3e3F2d2D1h3G7f1G2h2PAc1B1e1C2c3G1c4B3h1C5b4A5a1B5a3B2a2PAa4PAc6C7c8PAa6PAe6PAh8';
// White to move; after its move Black has none and must pass.
const BLACK_MUST_PASS = 'D3e3F3e2F5c5D1g5D6c7F2c2D2e1G6c1B5g4E6f1C6b6B1c3A6d7B8a5A4h7D8b7B4c4G1f4F6g7A7e8H5c8E7h6B2a1F8h1H4f7G3g2H2h3H8';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function positionText(board, side) {
    return `${board.map((d) => (d === 1 ? 'X' : d === -1 ? 'O' : '-')).join('')} ${side === 1 ? 'X' : 'O'}`;
}

// Random legal games, seeded, until one passes `wanted` on the way: the position there.
function findPosition(wanted, seed = 1) {
    let state = seed;
    const random = (n) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state % n;
    };
    for (let game = 0; game < 500; ++game) {
        let board = initialBoard();
        let side = 1;
        let list = '';
        for (;;) {
            const legal = legalMoves(board, side);
            if (wanted(board, side, legal)) return { board, side, list };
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
    }
    throw new Error('no such position in 500 games');
}

export function playerRows(h) {
    const { report, drawn, text, moveList, readBoard, paste, closeBox, setRawLevel, dataset } = h;

    const notice = (page) => text(page, '#announce');
    const legalShown = async (page) => (await drawn(page), page.$$eval('[data-disc="legal"]', (s) => s.length));
    const waitIdle = (page, timeout = 20_000) => page.waitForFunction(() => !document.body.dataset.thinking, { timeout });
    const closeAnyBox = async (page) => {
        // The module's box comes from a thread of its own, a moment after the page asked.
        await pause(300);
        await drawn(page);
        if (await page.$eval('#message-box', (d) => d.open)) {
            await page.click('#message-box-ok');
            await page.waitForFunction(() => !document.getElementById('message-box').open, { timeout: 5_000 });
        }
    };

    // Undo after a pass: back to the player's own choice, with a legal move to play.
    async function undoAfterPass(page) {
        await page.click('#new-black');
        await page.select('#engine-plays', 'none');
        await paste(page, WIPE_OUT);
        await closeAnyBox(page);
        await page.select('#engine-plays', 'white');
        await page.click('#undo');
        const list = await moveList(page);
        const replayed = replay(list);
        const legal = legalMoves(replayed.board, 1);
        report(replayed.side === 1 && legal.length > 0 && (await legalShown(page)) === legal.length, 'undo after a pass goes back to the player\'s own choice', `${list.length / 2} moves, ${legal.length} legal`);
        await h.clickSquare(page, legal[0]);
        await page.waitForFunction((n) => document.getElementById('move-list').dataset.moves.length > n + 2, { timeout: 20_000 }, list.length).catch(() => {});
        await waitIdle(page);
        const after = await moveList(page);
        report(after.length > list.length + 2 && after.startsWith(list + nameOf(legal[0]).toUpperCase()), 'after that undo the player moves and the engine answers', after.slice(list.length));
        // Undo then redo: the position is settled again (the engine moves when it is its turn).
        await page.click('#undo');
        await page.click('#redo');
        const redone = await moveList(page);
        const back = replay(redone);
        report(back.side === 1 ? legalMoves(back.board, 1).length > 0 || legalMoves(back.board, -1).length === 0 : true, 'after redo it is the player\'s choice or the game\'s end', redone.slice(list.length));
        await closeAnyBox(page);
    }

    // The player's forced pass stays in view and the engine does not rush past it.
    async function playerPassSeen(page) {
        await page.click('#new-black');
        await page.select('#engine-plays', 'none');
        await paste(page, BLACK_MUST_PASS);
        const loaded = await moveList(page);
        await page.evaluate(() => {
            window.passWatch = [];
            const list = document.getElementById('move-list');
            new MutationObserver(() => window.passWatch.push({ at: performance.now(), moves: list.dataset.moves, notice: document.getElementById('announce').textContent })).observe(list, { attributes: true, childList: true });
        });
        await page.select('#engine-plays', 'white');
        await page.waitForFunction((n) => document.getElementById('move-list').dataset.moves.length >= n + 6, { timeout: 20_000 }, loaded.length);
        await waitIdle(page);
        const watch = await page.evaluate(() => window.passWatch);
        const passAt = watch.find((w) => w.moves.length === loaded.length + 4 && w.moves.slice(loaded.length + 2, loaded.length + 4) === 'PA');
        const nextAt = passAt && watch.find((w) => w.moves.length > loaded.length + 4);
        const gap = passAt && nextAt ? nextAt.at - passAt.at : 0;
        report(passAt !== undefined && gap >= 800, 'after the player\'s forced pass the engine waits before its next move', `${gap.toFixed(0)} ms; ${watch.map((w) => w.moves.slice(loaded.length)).join(' ')}`);
        report(nextAt !== undefined && /Black has no move and passes\./.test(nextAt.notice), 'the pass is still said after the engine\'s next move', nextAt ? nextAt.notice : '-');
        const shown = await text(page, '#move-list');
        report(/pass/.test(shown), 'the move list shows the pass', shown.slice(-60));
        await closeAnyBox(page);
    }

    // A finished game as players count it, on the page and in GGF.
    async function resultsAsPlayersCount(page) {
        await page.select('#engine-plays', 'none');
        await paste(page, WIPE_OUT);
        const { shown } = await closeBox(page, 'a wipe-out', /^Game over$/, /^White wins 64-0\./);
        report(/engine's own measure: \+78/i.test(shown.message), 'the engine\'s own measure is labelled as its own', shown.message);
        report(/White wins 64-0/.test(await text(page, '#turn')), 'a wipe-out reads 64-0', await text(page, '#turn'));
        await page.click('#copy-ggf');
        report(/RE\[-64\]/.test(await page.$eval('#game-text', (a) => a.value)), 'GGF gives the empty squares to the winner: RE[-64]');
        // A game that ends with squares empty and both colours on the board.
        const ended = findPosition((board, side, legal) => legal.length === 0 && legalMoves(board, -side).length === 0 && board.includes(0) && board.includes(1) && board.includes(-1) && board.filter((d) => d === 1).length !== board.filter((d) => d === -1).length, 7);
        await paste(page, ended.list);
        const black = ended.board.filter((d) => d === 1).length;
        const white = ended.board.filter((d) => d === -1).length;
        const empties = 64 - black - white;
        const expected = black > white ? `Black wins ${black + empties}-${white}` : `White wins ${white + empties}-${black}`;
        await closeBox(page, 'a game ending with empty squares', /^Game over$/, new RegExp(`^${expected}\\.`));
        report((await text(page, '#turn')).includes(expected), 'the empty squares go to the winner', `${await text(page, '#turn')} (${black}-${white} on the board)`);
        report((await text(page, '#black-count')) === String(black) && (await text(page, '#white-count')) === String(white), 'the counts show the discs as on the board');
    }

    // Scores name their side and their scale; the panel is cleared for a new position.
    async function scoresNamed(page) {
        await page.click('#new-black');
        await page.select('#engine-plays', 'none');
        await setRawLevel(page, 600);
        await page.click('#analyse');
        await waitIdle(page);
        const score = await text(page, '#think-score');
        const title = await page.$eval('#think-score', (e) => e.getAttribute('title') || '');
        report(/ for (Black|White)$|^even$/.test(score) && /units/.test(title), 'a score says whose it is and what units are', `${score} / ${title}`);
        const best = await text(page, '#think-best');
        report(/for Black/.test(best), 'the best move names its side', best);
        await page.click('#new-white');
        await drawn(page);
        const cleared = await page.evaluate(() => ['think-best', 'think-score', 'think-label'].map((id) => document.getElementById(id).textContent));
        report(cleared.every((t) => t === '-' || t === ''), 'a new game clears the think panel', cleared.join(' '));
        await waitIdle(page);
        await page.select('#engine-plays', 'none');
        await page.click('#analyse');
        await waitIdle(page);
        await paste(page, positionText(initialBoard(), 1));
        await drawn(page);
        const afterLoad = await page.evaluate(() => ['think-best', 'think-score'].map((id) => document.getElementById(id).textContent));
        report(afterLoad.every((t) => t === '-'), 'loading a position clears the think panel', afterLoad.join(' '));
    }

    // Stop stops the engine (also in self-play); Move now plays; self-play has a pace.
    async function stopAndPace(page) {
        await setRawLevel(page, 101);
        await page.$eval('#settings', (d) => (d.open = true));
        await page.select('#pace', '300');
        await page.click('#new-self');
        await pause(1500);
        const during = (await moveList(page)).length / 2;
        report(during >= 2 && during <= 7, 'self-play goes at the chosen pace', `${during} moves in 1.5 s at 0.3 s a move`);
        await page.waitForFunction(() => document.body.dataset.thinking === 'play', { timeout: 5_000 });
        await page.click('#stop');
        const stopped = (await moveList(page)).length;
        await pause(1500);
        const later = (await moveList(page)).length;
        report(stopped === later && !(await dataset(page)).thinking, 'Stop stops self-play', `${stopped / 2} then ${later / 2} moves`);
        report((await page.$eval('#engine-plays', (s) => s.value)) === 'none', 'after Stop the engine leaves the game to the player');
        // In a game against the engine Stop plays no move.
        await page.click('#new-white');
        await setRawLevel(page, 6099);
        await page.click('#new-white');
        await page.waitForFunction(() => document.body.dataset.thinking === 'play', { timeout: 5_000 });
        await pause(300);
        await page.click('#stop');
        report((await moveList(page)) === '', 'Stop in a game plays no move');
        await page.select('#pace', '600');
    }

    // Solve exactly is offered beyond 16 empty squares.
    async function solveOffered(page) {
        const position = findPosition((board, side, legal) => board.filter((d) => d === 0).length === 20 && legal.length > 0, 3);
        await page.select('#engine-plays', 'none');
        await paste(page, positionText(position.board, position.side));
        await drawn(page);
        const disabled = await page.$eval('#solve', (b) => b.disabled);
        report(!disabled, 'Solve exactly is offered at 20 empty squares');
        const late = findPosition((board, side, legal) => board.filter((d) => d === 0).length === 26 && legal.length > 0, 3);
        await paste(page, positionText(late.board, late.side));
        await drawn(page);
        const title = await page.$eval('#solve', (b) => (b.disabled ? 'disabled' : b.title));
        report(/may take minutes/.test(title), 'above that it says it may take long', title);
    }

    // The forms of text players paste.
    async function pasteForms(page) {
        await page.select('#engine-plays', 'none');
        const start = positionText(initialBoard(), 1).slice(0, 64);
        const rows = start.match(/.{8}/g).join('\n');
        const cases = [
            [`${start}\nX`, '', 'a position with the side on the next line'],
            [`${rows}\nX`, '', 'eight lines of eight'],
            [`${start} Black`, '', 'the side as a word'],
            ['f5 d6 c3;', 'F5d6C3', 'a trailing ;'],
            ['f5-d6-c3', 'F5d6C3', 'moves joined by -'],
            ['1. f5 d6 2. c3', 'F5d6C3', 'numbered moves'],
        ];
        for (const [pasted, moves, what] of cases) {
            await paste(page, pasted);
            await drawn(page);
            const open = await page.$eval('#message-box', (d) => d.open);
            if (open) await closeAnyBox(page);
            const list = await moveList(page);
            report(!open && list === moves && JSON.stringify(await readBoard(page)) === JSON.stringify(replay(moves).board), `pasting ${what} is read`, JSON.stringify(pasted));
        }
        const one = '(;GM[Othello]PB[Ann]PW[Bea]TY[8]BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]B[f5]W[d6];)';
        const two = one.replace('B[f5]W[d6]', 'B[d3]');
        await paste(page, `${one}\n${two}`);
        report(/second game was not read/.test(await notice(page)), 'of two pasted games the second is said to be unread', await notice(page));
        await page.click('#copy-ggf');
        const copied = await page.$eval('#game-text', (a) => a.value);
        report(/PB\[Ann\]PW\[Bea\]/.test(copied), 'Copy GGF keeps the players of a pasted game', copied.slice(0, 60));
    }

    // What a screen reader hears.
    async function screenReader(page) {
        await setRawLevel(page, 204);
        await page.click('#new-black');
        await h.clickSquare(page, 37);
        await waitIdle(page);
        await drawn(page);
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const nodes = [];
        const walk = (node) => {
            nodes.push(node);
            for (const child of node.children || []) walk(child);
        };
        walk(tree);
        const counts = nodes.find((n) => /^Black \d+ discs, White \d+ discs, \d+ empty$/.test(n.name || ''));
        report(counts !== undefined, 'the disc counts are named', counts ? counts.name : '-');
        const progress = nodes.find((n) => n.role === 'progressbar');
        const valueText = await page.$eval('#think-progress', (e) => e.getAttribute('aria-valuetext'));
        report(progress && progress.name === 'Think progress' && /^\d+%$/.test(valueText), 'the progress bar has a name and reads in percent', progress ? `${progress.name} ${valueText}` : '-');
        const rows = nodes.filter((n) => n.role === 'row');
        const cells = nodes.filter((n) => n.role === 'gridcell');
        report(rows.length === 8 && cells.length === 64, 'the grid has eight rows of eight cells', `${rows.length} rows, ${cells.length} cells`);
        report((await page.$$eval('svg.board [aria-hidden="true"] text', (t) => t.length)) === 16, 'the coordinate letters are hidden from the grid');
        const last = cells.find((n) => /last move/.test(n.name || ''));
        report(last !== undefined, 'the cell of the last move says so', last ? last.name : '-');
    }

    // The status label, read while it is rewritten between the reader's loads.
    async function labelRewrites(page) {
        const cases = readFileSync(path.join(h.root, 'data/notation/status-labels.txt'), 'utf8')
            .split('\n')
            .filter((line) => line.trim() && !line.startsWith('#'))
            .map((line) => line.split('|').map((part) => part.trim()));
        const results = await page.evaluate(async (cases) => {
            const { readStatusLabel } = await import('./engine.js');
            return cases.map(([before, after, at]) => {
                const bytes = (text) => Array.from({ length: 16 }, (_, i) => (i < text.length ? text.charCodeAt(i) : 0));
                const old = bytes(before);
                const next = bytes(after);
                let loads = 0;
                return readStatusLabel((index) => (loads++ < Number(at) ? old : next)[index]);
            });
        }, cases);
        const wrong = cases.map((c, i) => [c, results[i]]).filter(([c, read]) => read !== c[3]).map(([c, read]) => `${c.join('|')} read "${read}"`);
        report(wrong.length === 0 && cases.length > 0, 'the status label is read as the interface says, rewritten at any load', wrong.join('; ') || `${cases.length} cases`);
    }

    // The smaller things.
    async function smaller(page) {
        await page.click('#new-white');
        await setRawLevel(page, 6099);
        await page.click('#new-white');
        await page.waitForFunction(() => document.body.dataset.thinking === 'play', { timeout: 5_000 });
        await h.clickSquare(page, 19);
        report(/engine is to move|thinking/i.test(await notice(page)), 'a click while the engine thinks gets a word', await notice(page));
        await page.click('#stop');
        const single = findPosition((board, side, legal) => legal.length === 1 && board.filter((d) => d === 0).length > 20, 11);
        await setRawLevel(page, 600);
        await page.select('#engine-plays', 'none');
        await paste(page, positionText(single.board, single.side));
        await page.click('#analyse');
        await waitIdle(page);
        const score = await text(page, '#think-score');
        report(score !== '-' && / for (Black|White)|even|draw/.test(score), 'a single legal move gets a score in Analyse', `${score}; ${await notice(page)}`);
        const settingsHold = await page.$$eval('#settings #level-raw, #settings #window-icon, #settings #startup-time', (e) => e.length);
        report(settingsHold === 3, 'the developer controls sit in the settings');
        await page.select('#engine-plays', 'black');
        await paste(page, 'f5d6');
        report((await page.$eval('#engine-plays', (s) => s.value)) === 'black', 'after Load the engine still plays its side');
        await waitIdle(page);
        await page.select('#engine-plays', 'none');
        const words = await notice(page);
        report(!/^\s/.test(words), 'notices have no leading space', JSON.stringify(words));
        const shown = await page.$$eval('#move-list button', (b) => b.map((e) => e.textContent.split(' ')[0]));
        report(shown.length >= 2 && shown.every((m) => /^([a-h][1-8]|pass)$/.test(m)), 'the moves are written one way for both sides', shown.join(' '));
    }

    // Layout at the sizes players use.
    async function layouts(url) {
        const sizes = [
            { width: 1366, height: 768, name: 'desktop 1366x768', check: ['#move-list', '#new-black', '#undo'] },
            { width: 390, height: 844, isMobile: true, hasTouch: true, name: 'phone 390x844', check: ['#new-black', '#undo'] },
            { width: 844, height: 390, isMobile: true, hasTouch: true, name: 'phone sideways 844x390', check: [] },
            { width: 768, height: 1024, isMobile: true, hasTouch: true, name: 'tablet 768x1024', check: ['#new-black', '#undo', '#level-preset', '#hints'] },
        ];
        for (const size of sizes) {
            const page = await h.openPage(url, size);
            await h.ready(page);
            await drawn(page);
            const boxes = await page.evaluate((ids) => {
                const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
                return { board: box('svg.board'), scroll: document.documentElement.scrollWidth, checks: ids.map((id) => [id, box(id)]) };
            }, size.check);
            const fits = boxes.board.bottom <= size.height && boxes.board.right <= size.width && boxes.scroll <= size.width;
            const below = boxes.checks.filter(([, b]) => b.top >= size.height || b.right > size.width).map(([id]) => id);
            report(fits && below.length === 0, `${size.name}: the board and the controls of play fit the first screen`, `board ${boxes.board.width.toFixed(0)}x${boxes.board.height.toFixed(0)} to ${boxes.board.bottom.toFixed(0)}, width ${boxes.scroll}${below.length ? `; below: ${below.join(' ')}` : ''}`);
            // The level picker is as wide as its longest name needs: the page does not
            // squeeze it (a select as wide as its widest option shows every name whole).
            const level = await page.$eval('#level-preset', (select) => {
                const has = select.getBoundingClientRect().width;
                const kept = select.getAttribute('style');
                select.style.maxWidth = 'none';
                select.style.width = 'auto';
                const needs = select.getBoundingClientRect().width;
                if (kept === null) select.removeAttribute('style');
                else select.setAttribute('style', kept);
                return { needs, has };
            });
            report(level.needs <= level.has + 0.5, `${size.name}: the level picker shows the whole name of each level`, `${level.needs.toFixed(0)} px needed, ${level.has.toFixed(0)} px given`);
            await page.screenshot({ path: path.join(h.out, `layout-${size.width}x${size.height}.png`) });
            await page.close();
        }
    }

    // Without the isolation headers every load, reloads too, starts the engine or says why.
    async function reloadsWithoutIsolation(bareUrl) {
        const page = await h.openPage(bareUrl);
        const states = [];
        for (let load = 0; load < 4; ++load) {
            const state = await page
                .waitForFunction(() => document.body.dataset.state, { timeout: 8_000 })
                .then(() => page.evaluate(() => document.body.dataset.state), () => 'still loading');
            states.push(state);
            await page.reload({ waitUntil: 'load' });
        }
        report(states.every((s) => s !== 'still loading'), 'without the headers each reload starts the engine or says why', states.join(' '));
        await page.close();
    }

    return {
        onPage: [
            ['undo after a pass', undoAfterPass],
            ['the player\'s pass', playerPassSeen],
            ['results as players count them', resultsAsPlayersCount],
            ['scores named', scoresNamed],
            ['stop and pace', stopAndPace],
            ['solve offered', solveOffered],
            ['pasted forms', pasteForms],
            ['screen reader', screenReader],
            ['label rewrites', labelRewrites],
            ['smaller things', smaller],
        ],
        layouts,
        reloadsWithoutIsolation,
    };
}
