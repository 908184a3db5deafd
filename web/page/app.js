// The host game page: it keeps the game (game-record.js), runs and watches the engine's
// thinks (think-watcher.js), tells the player what happened (notices.js) and has the view
// draw it (view.js). It asks the module for the rules, for thinks and for its message box.

import { BoardView } from './board-view.js';
import { GameClock, moveBudgetSeconds } from './clock.js';
import { Engine, INTERFACE_VERSION, PAGE_WINDOW } from './engine.js';
import {
    BLACK,
    FormatError,
    PASS,
    WHITE,
    blackViewDiscs,
    countEmpties,
    finalScore,
    gameResult,
    ggfText,
    initialBoard,
    moveListText,
    parseGameText,
    parseSquare,
    positionText,
    scaleOfLabel,
    scoreText,
    sideName,
    squareName,
} from './formats.js';
import { GameRecord } from './game-record.js';
import { DEFAULT_LEVEL, LEVEL_PRESETS, describeLevel, exactSolveLevel, levelName, levelThatSearches, parseLevel } from './levels.js';
import { Notices } from './notices.js';
import { ThinkWatcher } from './think-watcher.js';
import { PageView, moveWord } from './view.js';

// Exact solves in the page: 18 empty squares take about a second, 20 up to 12 s, and each
// two more about ten times as long.
const SOLVE_QUICK_EMPTIES = 20;
// After a forced pass of the player the engine waits this long, so that the pass is seen.
const AFTER_PASS_MILLISECONDS = 1200;
// Against a person the engine answers at once, after the page has drawn the move.
const ENGINE_REPLY_MILLISECONDS = 30;
// A start-up that has not finished by then says so instead of waiting for good.
const STARTUP_LIMIT_MILLISECONDS = 6000;
// The hint thinks: a first pass of this many plies, then passes this much deeper, up to
// one ply fewer than the level and at most HINT_DEPTH_MOST.
const HINT_FIRST_DEPTH = 2;
const HINT_DEPTH_STEP = 2;
const HINT_DEPTH_MOST = 8;
const SAVED_KEY = 'orvane-page';
// A running clock is drawn this often.
const CLOCK_TICK_MILLISECONDS = 100;

const $ = (id) => document.getElementById(id);

// ---------------------------------------------------------------- the page's state

const page = {
    engine: null,
    record: null,
    watcher: null,
    notices: null,
    view: null,
    over: false,
    reviewing: false, // stepping through the game: the engine waits
    settings: { enginePlays: 'white', level: DEFAULT_LEVEL, showLegal: true, hints: false, pace: 600, sound: false, theme: 'auto', icon: 0, clockMinutes: 0, clockPerson: false },
    clock: new GameClock(),
    clockTimer: 0,
    timeUp: new Set(), // the sides whose time is up, said once
    hints: null, // { generation, side, queue, scores: Map square -> { value, label } }
    engineTimer: 0,
    // While a hint or a lone move's analysis thinks, the module's board holds the position
    // after the move it scores (a think reads the board as it runs, so the board stays so
    // until the think ends); what the player sees is the game's own position, kept here.
    childThink: false,
    root: null, // { board, legal: { [side]: squares } } of the game's position
    board() {
        return page.childThink ? page.root.board : page.engine.readBoard();
    },
    shownLegalMoves(side) {
        return page.childThink ? page.root.legal[side] : page.legalMoves(side);
    },
    legalMoves(side) {
        const moves = [];
        for (let square = 0; square < 64; ++square) if (page.engine.test(square, side) > 0) moves.push(square);
        return moves;
    },
    // A side's clock is shown and runs: the engine's under a clock, the player's where asked.
    timed(side) {
        return page.clock.on && (page.enginePlaysSide(side) || page.settings.clockPerson);
    },
    enginePlaysSide(side) {
        const plays = page.settings.enginePlays;
        return plays === 'both' || (plays === 'black' && side === BLACK) || (plays === 'white' && side === WHITE);
    },
    hintTexts() {
        const texts = new Map();
        const hints = page.hints;
        if (!hints || page.watcher.think?.purpose === 'play') return texts;
        let best = null;
        for (const [square, score] of hints.scores) {
            if (best === null || score.value > hints.scores.get(best).value) best = square;
        }
        // The best is marked once a whole pass has scored every square.
        for (const [square, score] of hints.scores) {
            texts.set(square, { text: hintText(score), best: hints.done > 0 && square === best });
        }
        return texts;
    },
    solveAdvice(empties) {
        return empties <= SOLVE_QUICK_EMPTIES
            ? 'Solve the position exactly'
            : `Solve exactly: ${empties} empty squares may take minutes (Stop ends it)`;
    },
};

// The think that runs is on the page's body at once, for anyone who looks; the rest is
// drawn at the next frame.
function draw() {
    const think = page.watcher && page.watcher.think;
    if (think && think.purpose !== 'hint') document.body.dataset.thinking = think.purpose;
    else if (page.engineTimer) document.body.dataset.thinking = 'play';
    else delete document.body.dataset.thinking;
    if (page.record) runClock();
    if (page.view) page.view.request();
}

// The clock of the side to move runs while the engine thinks its move, or while the player
// is to move; not while the page looks back, nor in the engine's pause between moves.
function runClock() {
    const { clock, record, watcher } = page;
    const side = record.sideToMove();
    const engineThinks = watcher && watcher.think?.purpose === 'play';
    const runs = clock.on && !page.over && !page.reviewing && page.timed(side) && (page.enginePlaysSide(side) ? engineThinks : true);
    clock.run(runs ? side : null);
    if (runs && !page.clockTimer) {
        page.clockTimer = setInterval(() => {
            const running = clock.running === 'black' ? BLACK : clock.running === 'white' ? WHITE : 0;
            if (running && clock.leftOf(running) <= 0 && !page.timeUp.has(running) && !page.enginePlaysSide(running)) {
                page.timeUp.add(running);
                page.notices.say(`${sideName(running)}'s time is up; the game goes on without a clock for ${sideName(running)}.`);
            }
            page.view.request();
        }, CLOCK_TICK_MILLISECONDS);
    } else if (!runs && page.clockTimer) {
        clearInterval(page.clockTimer);
        page.clockTimer = 0;
    }
}

function resetClock() {
    page.clock.reset(page.settings.clockMinutes);
    page.timeUp.clear();
}

function personPlays(side) {
    return !page.enginePlaysSide(side);
}

function hintText(score) {
    const scale = scaleOfLabel(score.label);
    if (scale === 'win/loss/draw') return score.value > 0 ? 'W' : score.value < 0 ? 'L' : 'D';
    const value = scale === 'evaluation units' && Math.abs(score.value) >= 1000 ? Math.trunc(score.value / 1000) : score.value;
    return `${value > 0 ? '+' : ''}${value}`;
}

// ---------------------------------------------------------------- keeping the game

function save() {
    try {
        localStorage.setItem(SAVED_KEY, JSON.stringify({ game: page.record, settings: page.settings, clock: page.clock }));
    } catch {
        // A page without storage (private windows) keeps the game until it is closed.
    }
}

function restore() {
    let saved;
    try {
        saved = JSON.parse(localStorage.getItem(SAVED_KEY) || 'null');
    } catch {
        saved = null;
    }
    if (!saved) return false;
    Object.assign(page.settings, saved.settings || {});
    resetClock();
    page.clock.restore(saved.clock);
    try {
        page.record.restore(saved.game);
        return true;
    } catch {
        page.record.start(page.record.startBoard, BLACK, []);
        return false;
    }
}

// ---------------------------------------------------------------- after every change

// Settles the position (passes for a side with no move, the end of the game), tells the
// player what happened, keeps the game and lets the engine move when it is its turn.
function settle(said = []) {
    const record = page.record;
    const wasOver = page.over;
    let passes = [];
    if (record.atEnd) {
        const settled = record.settle();
        passes = settled.passes;
        page.over = settled.over;
    } else {
        const side = record.sideToMove();
        page.over = !page.legalMoves(side).length && !page.legalMoves(-side).length;
    }
    const words = [...said];
    for (const side of passes) {
        const note = `${sideName(side)} has no move and passes.`;
        words.push(note);
        // A person's own pass stays in view until the person moves again.
        if (personPlays(side)) page.personPass = note;
    }
    if (page.over) {
        const result = gameResult(page.engine.readBoard());
        const full = `Game over: ${result.text}${result.note ? ` (${result.note})` : ''}.`;
        words.push(full);
        if (!wasOver && record.atEnd) page.notices.box(`${result.text}.${result.note ? ` ${result.note[0].toUpperCase()}${result.note.slice(1)}.` : ''}`, 'Game over');
    }
    if (words.length > 0) page.notices.say(...words);
    save();
    draw();
    const personPassed = passes.some((side) => personPlays(side));
    scheduleEngine(personPassed ? AFTER_PASS_MILLISECONDS : undefined);
    startHints();
}

// Every change of the position ends what ran on the old one.
function quiet() {
    clearTimeout(page.engineTimer);
    page.engineTimer = 0;
    stopHints();
    draw();
}

// ---------------------------------------------------------------- the engine's moves

function scheduleEngine(delay) {
    clearTimeout(page.engineTimer);
    page.engineTimer = 0;
    const side = page.record.sideToMove();
    if (page.watcher.running || page.over || page.reviewing || !page.enginePlaysSide(side)) return;
    const wait = delay ?? (page.settings.enginePlays === 'both' ? page.settings.pace : ENGINE_REPLY_MILLISECONDS);
    page.engineTimer = setTimeout(() => {
        page.engineTimer = 0;
        if (!page.watcher.running && !page.over && !page.reviewing && page.enginePlaysSide(page.record.sideToMove())) startThink('play');
        draw();
    }, wait);
    draw();
}

function startThink(purpose) {
    if (page.watcher.running && page.watcher.think.purpose !== 'hint') return;
    quiet();
    if (page.over) return;
    page.record.setUp();
    const side = page.record.sideToMove();
    const empties = countEmpties(page.engine.readBoard());
    if (purpose === 'analyse') {
        const legal = page.legalMoves(side);
        if (legal.length === 1) {
            analyseOnlyMove(side, legal[0]);
            return;
        }
    }
    const level = purpose === 'solve' ? exactSolveLevel(empties) : levelThatSearches(page.settings.level, empties);
    if (!page.watcher.start({ purpose, side, level, length: page.record.length })) {
        page.notices.box('The engine could not start a think.', 'Orvane');
        return;
    }
    if (purpose === 'play' && page.clock.on) {
        const budget = moveBudgetSeconds(page.clock.leftOf(side) / 1000, 0, empties);
        moveWhenDue(page.watcher.think, performance.now() + budget * 1000);
    }
    if (purpose !== 'play') page.notices.say(purpose === 'solve' && empties > SOLVE_QUICK_EMPTIES ? `Solving ${empties} empty squares may take minutes; Stop ends it.` : '');
    draw();
}

// The position after `move` of `side`, set on the board: who moves there and how its
// score turns into the mover's, or the final score when the game ends there.
function childOf(side, move) {
    page.record.setUp();
    page.root = { board: page.engine.readBoard(), legal: { [BLACK]: page.legalMoves(BLACK), [WHITE]: page.legalMoves(WHITE) } };
    page.engine.reverse(move, side);
    if (page.legalMoves(-side).length > 0) return { side: -side, sign: -1 };
    if (page.legalMoves(side).length > 0) return { side, sign: 1 };
    return { final: finalScore(page.engine.readBoard(), side) };
}

// The module reports a lone legal move without a score; its score is the think on the
// position after it.
function analyseOnlyMove(side, move) {
    const child = childOf(side, move);
    if (child.final !== undefined) {
        page.record.setUp();
        finishAnalysis('analyse', move, { value: child.final, label: 'EXT', side }, 'EXT');
        return;
    }
    const empties = countEmpties(page.engine.readBoard());
    const level = levelThatSearches(page.settings.level, empties);
    page.childThink = page.watcher.start({ purpose: 'analyse', side: child.side, level, length: page.record.length, single: { move, sign: child.sign, side } });
    if (!page.childThink) {
        page.record.setUp();
        page.notices.box('The engine could not start a think.', 'Orvane');
    }
    draw();
}

function finishAnalysis(purpose, move, score, label) {
    const best = move >= 0 ? moveWord(move) : '-';
    page.notices.say(`${purpose === 'solve' ? 'Solved' : 'Analysis'}: ${best}, ${scoreText(score.value, score.label, score.side)} (${label}).`);
    scoreLastMove(score);
    draw();
}

// The score of the position after a move belongs to that move, for the list and the graph:
// the engine's own score of its moves is kept, an analysis gives the player's moves one.
function scoreLastMove(score) {
    const record = page.record;
    const entry = record.moves[record.length - 1];
    if (!entry || blackViewDiscs(score.value, score.label, score.side) === null) return;
    if (entry.score && !entry.score.analysed) return;
    entry.score = { value: score.value, label: score.label, side: score.side, analysed: true };
    save();
}

function onThinkDone(snapshot, think) {
    if (page.childThink) {
        page.childThink = false;
        page.record.setUp();
    }
    if (think.purpose === 'hint') {
        hintDone(snapshot, think);
        return;
    }
    if (think.single) {
        const score = { value: snapshot.bestScore === -2147483647 ? snapshot.bestScore : think.single.sign * snapshot.bestScore, label: snapshot.label, side: think.single.side };
        page.watcher.snapshot = { ...snapshot, side: think.single.side, single: { move: think.single.move, score } };
        finishAnalysis(think.purpose, think.single.move, score, snapshot.label);
        return;
    }
    if (think.purpose !== 'play') {
        finishAnalysis(think.purpose, snapshot.bestMove, { value: snapshot.bestScore, label: snapshot.scoreLabel, side: think.side }, snapshot.label);
        return;
    }
    if (think.ending === 'stop' || think.length !== page.record.length) {
        draw();
        return;
    }
    // A move comes only from the think's own reports: bestMove was cleared before it began.
    const move = snapshot.bestMove;
    if (snapshot.progress > 0 && move >= 0 && move < 64 && page.engine.test(move, think.side) > 0) {
        page.record.play(move, { score: { value: snapshot.bestScore, label: snapshot.scoreLabel, side: think.side } });
        sound();
        const said = [];
        if (page.personPass && page.settings.enginePlays !== 'both') said.push(page.personPass);
        said.push(`${sideName(think.side)} (engine) plays ${squareName(move)}.`);
        settle(said);
    } else {
        page.notices.say('The think was stopped before it reported a move; the engine will think again.');
        draw();
        scheduleEngine();
    }
}

// Stop: the engine stops and the player plays on (the engine plays neither side until
// chosen again). Move now: the best move so far is played.
function stopEngine() {
    const think = page.watcher.think;
    const waiting = page.engineTimer !== 0;
    if ((!think || think.purpose === 'hint') && !waiting) return;
    if (waiting || think.purpose === 'play') {
        quiet();
        if (think && think.purpose === 'play') {
            think.ending = 'stop';
            page.watcher.stop();
        }
        setEnginePlays('none');
        page.notices.say('Stopped: the engine plays neither side now; choose a side under "Engine plays" to let it play again.');
        startHints();
    } else {
        page.watcher.stop();
    }
    draw();
}

// Under a clock the engine plays its best move so far when its move's time is up (or as
// soon as it has one, should the think have reported none yet).
function moveWhenDue(think, due) {
    setTimeout(() => {
        if (page.watcher.think !== think) return;
        const snapshot = page.watcher.look();
        if (snapshot.progress > 0 && snapshot.bestMove >= 0) moveNow();
        else moveWhenDue(think, performance.now() + CLOCK_TICK_MILLISECONDS / 4);
    }, Math.max(0, due - performance.now()));
}

function moveNow() {
    const think = page.watcher.think;
    if (!think || think.purpose !== 'play') return;
    think.ending = 'now';
    page.watcher.stop();
}

// ---------------------------------------------------------------- hint scores

// A think on the position after each legal move, one after another; the module reports one
// best move per think. A first quick pass gives every square a score, and passes ever
// deeper refresh them, up to one ply below the player's level (at most HINT_DEPTH_MOST),
// the last with the level's exact endgame.
function startHints() {
    stopHints();
    const record = page.record;
    const side = record.sideToMove();
    if (!page.settings.hints || page.over || page.reviewing || page.watcher.running || page.enginePlaysSide(side)) return;
    const legal = page.legalMoves(side);
    if (legal.length === 0) return;
    const depthMost = Math.max(1, Math.min(HINT_DEPTH_MOST, Math.trunc(page.settings.level / 100) - 1));
    page.hints = {
        generation: (page.hintGeneration = (page.hintGeneration || 0) + 1),
        side,
        legal,
        depth: Math.min(HINT_FIRST_DEPTH, depthMost),
        depthMost,
        done: 0, // the deepest pass that has scored every square
        queue: [...legal],
        scores: new Map(),
    };
    nextHint();
}

function stopHints() {
    const hints = page.hints;
    page.hints = null;
    if (hints && page.watcher.think?.purpose === 'hint') page.watcher.stop();
    delete document.body.dataset.hintDepth;
    draw();
}

function nextHint() {
    const hints = page.hints;
    if (!hints || page.watcher.running) return;
    for (;;) {
        if (hints.queue.length === 0) {
            if (hints.depth >= hints.depthMost) break;
            hints.depth = Math.min(hints.depthMost, hints.depth + HINT_DEPTH_STEP);
            hints.queue = [...hints.legal];
        }
        const last = hints.depth === hints.depthMost;
        const move = hints.queue[0];
        const child = childOf(hints.side, move);
        if (child.final !== undefined) {
            hints.scores.set(move, { value: child.final, label: 'EXT' });
            passDone(hints);
            continue;
        }
        const empties = countEmpties(page.engine.readBoard());
        const threshold = last ? Math.max(0, (page.settings.level % 100) - 1) : 0;
        const level = levelThatSearches(hints.depth * 100 + threshold, empties);
        page.childThink = page.watcher.start({ purpose: 'hint', side: child.side, level, move, sign: child.sign, generation: hints.generation });
        if (!page.childThink) {
            page.record.setUp();
            page.hints = null;
        }
        draw();
        return;
    }
    page.record.setUp();
    draw();
}

// The square at the head of the queue is scored; a pass whose squares all are scored is done.
function passDone(hints) {
    hints.queue.shift();
    if (hints.queue.length === 0) {
        hints.done = hints.depth;
        document.body.dataset.hintDepth = String(hints.depth);
    }
}

function hintDone(snapshot, think) {
    const hints = page.hints;
    if (!hints || think.generation !== hints.generation) return;
    if (snapshot.progress > 0 && snapshot.bestScore !== -2147483647) {
        hints.scores.set(think.move, { value: think.sign * snapshot.bestScore, label: snapshot.label });
    }
    passDone(hints);
    draw();
    setTimeout(nextHint, 0);
}

// ---------------------------------------------------------------- the player's actions

function setEnginePlays(plays) {
    page.settings.enginePlays = plays;
    $('engine-plays').value = plays;
    save();
}

function onSquare(square) {
    if (!page.engine) return;
    const side = page.record.sideToMove();
    if (page.over) {
        page.notices.say('The game is over: start a new one, or step back through it.');
        return;
    }
    if ((page.watcher.running && page.watcher.think.purpose !== 'hint') || page.enginePlaysSide(side)) {
        page.notices.say(
            page.watcher.think?.purpose === 'play' || page.enginePlaysSide(side)
                ? 'The engine is to move: wait for it, or press Move now or Stop.'
                : 'The engine is thinking: wait for it, or press Stop.',
        );
        return;
    }
    // A move whose hint score a whole pass gave keeps it, as an analysis would.
    const hints = page.hints;
    const hinted = hints && hints.done > 0 && hints.scores.get(square);
    const score = hinted ? { value: hinted.value, label: hinted.label, side, analysed: true } : undefined;
    quiet();
    page.record.setUp();
    if (!page.record.play(square, score ? { score } : {})) {
        page.notices.say(`${squareName(square)} is not a legal move for ${sideName(side)}.`);
        draw();
        startHints();
        return;
    }
    sound();
    page.personPass = '';
    page.reviewing = false;
    page.watcher.clear();
    page.notices.say('');
    settle();
}

function newGame(enginePlays) {
    stopAll();
    setEnginePlays(enginePlays);
    page.record.start(initialBoard(), BLACK, []);
    resetClock();
    afterNewPosition([]);
}

function afterNewPosition(said) {
    page.over = false;
    page.reviewing = false;
    page.personPass = '';
    page.watcher.clear();
    page.notices.say('');
    settle(said);
}

// Ends whatever the engine does, without a move.
function stopAll() {
    quiet();
    const think = page.watcher.think;
    if (think) {
        think.ending = 'stop';
        page.watcher.stop();
    }
}

function undo() {
    stopAll();
    if (!page.record.undo(personPlays)) return;
    page.reviewing = false;
    page.personPass = '';
    page.watcher.clear();
    page.notices.say('');
    settle([`Took back to move ${page.record.length}.`]);
}

function redo() {
    stopAll();
    if (!page.record.redo(personPlays)) return;
    page.reviewing = false;
    page.watcher.clear();
    page.notices.say('');
    settle();
}

// Stepping through the game: the engine waits until the last move is reached again or a
// move is played.
function goTo(length) {
    stopAll();
    if (!page.record.goTo(length)) return;
    page.reviewing = !page.record.atEnd;
    page.watcher.clear();
    page.notices.say(page.reviewing ? `Move ${page.record.length} of ${page.record.moves.length}; play a move to go on from here.` : '');
    settle();
}

function setLevel(level) {
    page.settings.level = level;
    $('level-raw').value = String(level);
    const preset = LEVEL_PRESETS.find((p) => p.level === level);
    $('level-preset').value = preset ? String(level) : 'custom';
    $('level-preset').querySelector('option[value="custom"]').textContent = preset ? 'Custom (a raw level, in Settings)' : levelName(level);
    $('level-description').textContent = describeLevel(level);
    save();
}

// A pasted text is played again move by move through the module, with the passes it leaves
// out; a move that is not legal is reported with its number.
function loadText(text) {
    let parsed;
    try {
        parsed = parseGameText(text);
    } catch (error) {
        if (error instanceof FormatError) {
            page.notices.box(error.message, 'The text could not be read');
            return;
        }
        throw error;
    }
    stopAll();
    const engine = page.engine;
    engine.writeBoard(parsed.board);
    const played = [];
    let side = parsed.side;
    let number = 0;
    const refuse = (message) => {
        page.record.setUp();
        page.notices.box(message, 'The game could not be loaded');
        draw();
        startHints();
    };
    for (const entry of parsed.moves) {
        ++number;
        const hasMove = page.legalMoves(side).length > 0;
        if (entry.side !== undefined && entry.side !== side && !hasMove) {
            played.push({ move: PASS, side });
            side = -side;
        }
        if (entry.move === PASS) {
            if (hasMove && (entry.side === undefined || entry.side === side)) {
                refuse(`Move ${number}: ${sideName(side)} passes but has a legal move.`);
                return;
            }
            played.push({ move: PASS, side });
            side = -side;
            continue;
        }
        if (!hasMove && page.legalMoves(-side).length > 0 && entry.side === undefined) {
            played.push({ move: PASS, side });
            side = -side;
        }
        if ((entry.side !== undefined && entry.side !== side) || engine.reverse(entry.move, side) === 0) {
            refuse(`Move ${number}, ${squareName(entry.move)}, is not legal for ${sideName(side)}.`);
            return;
        }
        played.push({ move: entry.move, side });
        side = -side;
    }
    page.record.start(parsed.board, parsed.side, played, parsed.names);
    resetClock();
    const what = parsed.kind === 'ggf' ? 'a GGF game' : parsed.kind === 'position' ? 'a position' : 'a move list';
    afterNewPosition([`Loaded ${what}${parsed.unread ? `; ${parsed.unread}` : ''}.`]);
}

function playerName(side) {
    const names = page.record.names;
    const given = side === BLACK ? names.black : names.white;
    if (given !== undefined) return given;
    return page.enginePlaysSide(side) ? `Orvane ${page.settings.level}` : 'You';
}

function gameRecordText(kind) {
    const record = page.record;
    if (kind === 'moves') return moveListText(record.played);
    if (kind === 'position') return positionText(page.board(), record.sideToMove());
    return ggfText({
        startBoard: record.startBoard,
        startSide: record.startSide,
        played: record.played,
        black: playerName(BLACK),
        white: playerName(WHITE),
        date: new Date().toISOString().slice(0, 10),
        result: page.over ? gameResult(page.board()).ggf : undefined,
    });
}

function copyRecord(kind) {
    const text = gameRecordText(kind);
    $('game-text').value = text;
    $('game-text').select();
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
}

function saveFile() {
    const text = gameRecordText('ggf');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([`${text}\n`], { type: 'text/plain' }));
    link.download = `orvane-${new Date().toISOString().slice(0, 10)}.ggf`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}

// Files a player opens are read up to this size; a GGF game is a few hundred bytes.
const OPEN_FILE_MOST_BYTES = 1 << 20;

async function openFile(file) {
    if (file.size > OPEN_FILE_MOST_BYTES) {
        page.notices.box(`${file.name} is ${file.size} bytes; a game file is read up to ${OPEN_FILE_MOST_BYTES}.`, 'The file could not be read');
        return;
    }
    const text = await file.text();
    $('game-text').value = text;
    loadText(text);
}

// A short tick on each move, where the player asked for sound.
let audio = null;
function sound() {
    if (!page.settings.sound) return;
    try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = 520;
        gain.gain.setValueAtTime(0.15, audio.currentTime);
        gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.08);
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.09);
    } catch {
        // No sound where the browser gives none.
    }
}

function setTheme(theme) {
    page.settings.theme = theme;
    $('theme').value = theme;
    if (theme === 'auto') delete document.documentElement.dataset.theme;
    else document.documentElement.dataset.theme = theme;
    save();
}

function setUpControls() {
    page.view = new PageView(page, new BoardView($('board'), onSquare));
    for (const preset of LEVEL_PRESETS) {
        const option = document.createElement('option');
        option.value = String(preset.level);
        option.textContent = levelName(preset.level);
        $('level-preset').appendChild(option);
    }
    const custom = document.createElement('option');
    custom.value = 'custom';
    custom.textContent = 'Custom (a raw level, in Settings)';
    $('level-preset').appendChild(custom);

    $('level-preset').addEventListener('change', (event) => {
        if (event.target.value !== 'custom') setLevel(Number(event.target.value));
        else $('settings').open = true;
    });
    $('level-raw').addEventListener('change', (event) => {
        const level = parseLevel(event.target.value);
        if (level === null) {
            page.notices.box(`"${event.target.value}" is not a level: a whole number from 0 to 6099 (depth × 100 + endgame threshold).`, 'Level');
            setLevel(page.settings.level);
        } else {
            setLevel(level);
        }
    });
    $('new-black').addEventListener('click', () => newGame('white'));
    $('new-white').addEventListener('click', () => newGame('black'));
    $('new-self').addEventListener('click', () => newGame('both'));
    $('engine-plays').addEventListener('change', (event) => {
        setEnginePlays(event.target.value);
        const think = page.watcher.think;
        if (think && think.purpose === 'play' && !page.enginePlaysSide(think.side)) stopAll();
        if (think && think.purpose === 'hint' && page.enginePlaysSide(page.record.sideToMove())) stopHints();
        draw();
        scheduleEngine();
        startHints();
    });
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('stop').addEventListener('click', stopEngine);
    $('move-now').addEventListener('click', moveNow);
    $('analyse').addEventListener('click', () => startThink('analyse'));
    $('solve').addEventListener('click', () => startThink('solve'));
    $('show-legal').addEventListener('change', (event) => {
        page.settings.showLegal = event.target.checked;
        save();
        draw();
    });
    $('hints').addEventListener('change', (event) => {
        page.settings.hints = event.target.checked;
        save();
        if (page.settings.hints) startHints();
        else stopHints();
    });
    $('pace').addEventListener('change', (event) => {
        page.settings.pace = Number(event.target.value);
        save();
    });
    $('sound').addEventListener('change', (event) => {
        page.settings.sound = event.target.checked;
        save();
    });
    $('theme').addEventListener('change', (event) => setTheme(event.target.value));
    // A clock chosen starts both sides afresh from the position on the board.
    $('clock').addEventListener('change', (event) => {
        page.settings.clockMinutes = Number(event.target.value);
        resetClock();
        page.notices.say(page.clock.on ? `Clocks set to ${page.settings.clockMinutes} min a side, from this position.` : 'No clock.');
        save();
        draw();
    });
    $('clock-person').addEventListener('change', (event) => {
        page.settings.clockPerson = event.target.checked;
        save();
        draw();
    });
    $('window-icon').addEventListener('change', (event) => {
        page.settings.icon = Number(event.target.value);
        if (!page.watcher.running) page.engine.setWindowIcon(page.settings.icon);
    });
    $('load-text').addEventListener('click', () => loadText($('game-text').value));
    $('copy-moves').addEventListener('click', () => copyRecord('moves'));
    $('copy-ggf').addEventListener('click', () => copyRecord('ggf'));
    $('copy-position').addEventListener('click', () => copyRecord('position'));
    $('save-file').addEventListener('click', saveFile);
    $('open-file').addEventListener('change', (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (file) openFile(file);
    });
    $('move-list').addEventListener('click', (event) => {
        const button = event.target.closest('button[data-index]');
        if (button) goTo(Number(button.dataset.index));
    });
    $('graph').addEventListener('click', (event) => {
        const point = event.target.closest('[data-index]');
        if (point) goTo(Number(point.dataset.index));
    });
    $('move-form').addEventListener('submit', (event) => {
        event.preventDefault();
        const text = $('move-input').value.trim();
        const square = parseSquare(text);
        if (square === null) {
            page.notices.box(`"${text}" is not a square: a letter a-h and a digit 1-8, such as d3.`, 'Move');
            return;
        }
        const before = page.record.length;
        onSquare(square);
        if (page.record.length > before) $('move-input').value = '';
    });
    document.addEventListener('keydown', (event) => {
        if ($('message-box').open) return;
        const target = event.target;
        const typing = target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement;
        const onBoard = target instanceof Element && target.closest('#board');
        const control = event.ctrlKey || event.metaKey;
        const steps = { ArrowLeft: -1, ArrowRight: 1, Home: -Infinity, End: Infinity };
        if (event.key === 'Escape' && page.watcher.running) {
            event.preventDefault();
            stopEngine();
        } else if (!typing && control && event.key.toLowerCase() === 'z') {
            event.preventDefault();
            if (event.shiftKey) redo();
            else undo();
        } else if (!typing && control && event.key.toLowerCase() === 'y') {
            event.preventDefault();
            redo();
        } else if (!typing && !onBoard && !control && event.key in steps) {
            event.preventDefault();
            const step = steps[event.key];
            goTo(Number.isFinite(step) ? page.record.length + step : step > 0 ? page.record.moves.length : 0);
        }
    });
    $('show-legal').checked = page.settings.showLegal;
    $('hints').checked = page.settings.hints;
    $('pace').value = String(page.settings.pace);
    $('sound').checked = page.settings.sound;
    $('clock').value = String(page.settings.clockMinutes);
    $('clock-person').checked = page.settings.clockPerson;
    $('engine-plays').value = page.settings.enginePlays;
    setTheme(page.settings.theme);
    setLevel(page.settings.level);
}

// ---------------------------------------------------------------- the module's hooks

function onClassIconChanged(window, iconFile) {
    if (window !== PAGE_WINDOW) return;
    const link = $('favicon');
    if (!iconFile) {
        link.href = 'data:,';
        return;
    }
    let binary = '';
    for (const byte of iconFile) binary += String.fromCharCode(byte);
    link.href = `data:image/x-icon;base64,${btoa(binary)}`;
}

function onProcessExit(code) {
    $('game').hidden = true;
    $('engine-stopped').hidden = false;
    $('engine-stopped-text').textContent =
        `The engine refused to run with this page (it ended with code ${code}). ` + 'Its message says why; reload the page to start again.';
    $('startup').textContent = 'The engine has stopped.';
    document.body.dataset.state = 'exited';
}

// ---------------------------------------------------------------- start-up

function loadScript(source) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = source;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`${source} could not be loaded`));
        document.head.appendChild(script);
    });
}

// Where the server sends no isolation headers, a service worker of this site adds them:
// registered once, then the page loads again under it. True when a reload is coming.
const ISOLATION_TRIED = 'orvane-isolation-tried';

async function isolateWithWorker() {
    if (!window.isSecureContext || !navigator.serviceWorker || sessionStorage.getItem(ISOLATION_TRIED)) return false;
    sessionStorage.setItem(ISOLATION_TRIED, '1');
    try {
        await navigator.serviceWorker.register('isolation-worker.js');
        await navigator.serviceWorker.ready;
    } catch {
        return false;
    }
    // A reload the browser may drop while the page is still loading; a replace is not.
    location.replace(location.href);
    return true;
}

// The module is built with WebAssembly SIMD, which a browser without it refuses to
// compile: a one-function module that splats a byte into a vector asks it first.
const SIMD_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // one type: () -> v128
    0x03, 0x02, 0x01, 0x00, // one function of that type
    0x0a, 0x0a, 0x01, 0x08, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0xfd, 0x62, 0x0b, // i32.const 0, i8x16.splat, i8x16.popcnt
]);

function browserHasSimd() {
    return typeof WebAssembly === 'object' && WebAssembly.validate(SIMD_PROBE);
}

function notIsolated() {
    $('isolation-error').hidden = false;
    $('startup').textContent = 'The engine cannot start on this page.';
    document.body.dataset.state = 'not-isolated';
}

async function start() {
    if (!browserHasSimd()) {
        $('startup').textContent =
            'The engine cannot start in this browser: it needs WebAssembly SIMD (Chrome or Edge 91, Firefox 89, Safari 16.4 or later).';
        document.body.dataset.state = 'no-simd';
        return;
    }
    // Every load either starts the engine or says why.
    const watchdog = setTimeout(() => {
        if (document.body.dataset.state) return;
        $('startup').textContent = `The engine did not start within ${STARTUP_LIMIT_MILLISECONDS / 1000} s. Reload the page to try again.`;
        document.body.dataset.state = 'failed';
    }, STARTUP_LIMIT_MILLISECONDS);
    if (globalThis.crossOriginIsolated) sessionStorage.removeItem(ISOLATION_TRIED);
    if (!globalThis.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
        if (await isolateWithWorker()) {
            // Should the browser not load the page again, the page says what it needs.
            setTimeout(() => {
                if (!document.body.dataset.state) notIsolated();
            }, STARTUP_LIMIT_MILLISECONDS / 2);
            return;
        }
        clearTimeout(watchdog);
        notIsolated();
        return;
    }
    const notices = new Notices(draw);
    page.notices = notices;
    try {
        await loadScript('orvane3.js');
        page.engine = await Engine.load({
            onMessageBox: (box, close) => notices.onMessageBox(box, close),
            onClassIconChanged,
            onProcessExit,
        });
    } catch (error) {
        clearTimeout(watchdog);
        $('startup').textContent = `The engine could not be loaded: ${error.message || error}`;
        document.body.dataset.state = 'failed';
        return;
    }
    clearTimeout(watchdog);
    notices.attach(page.engine);
    // A page that speaks another interface version is refused by the module; the
    // parameter lets that be seen.
    const asked = new URLSearchParams(location.search).get('interface');
    const version = asked !== null ? Number(asked) : INTERFACE_VERSION;
    const ready = page.engine.initialize(version);
    if (page.engine.exited || ready === null) return;
    if (ready !== 0) {
        onProcessExit(ready);
        return;
    }
    const engine = page.engine;
    page.record = new GameRecord({
        setBoard: (board) => engine.writeBoard(board),
        play: (square, side) => engine.reverse(square, side) !== 0,
        hasMove: (side) => page.legalMoves(side).length > 0,
    });
    page.watcher = new ThinkWatcher(engine, { onChange: draw, onDone: onThinkDone, restingIcon: () => page.settings.icon });
    const restored = restore();
    setUpControls();
    afterNewPosition(restored ? ['The game of your last visit, as you left it.'] : []);
    $('game').hidden = false;
    // From the start of the page's navigation.
    const startupMs = performance.now();
    document.body.dataset.startupMs = startupMs.toFixed(0);
    document.body.dataset.state = 'ready';
    $('startup').textContent = '';
    $('startup-time').textContent = `Engine ready in ${startupMs.toFixed(0)} ms.`;
}

start();
