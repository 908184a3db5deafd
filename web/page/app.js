// The host game page: it owns the game (the board, the moves, the clock display) and asks
// the module for the rules, for thinks and for its message box.

import { BoardView } from './board-view.js';
import { Engine, INTERFACE_VERSION, PAGE_WINDOW, PROGRESS_DONE } from './engine.js';
import {
    BLACK,
    FormatError,
    PASS,
    WHITE,
    countDiscs,
    countEmpties,
    finalScore,
    ggfText,
    initialBoard,
    moveListText,
    moveName,
    parseGameText,
    parseSquare,
    positionText,
    scoreText,
    sideName,
    squareName,
} from './formats.js';
import {
    DEFAULT_LEVEL,
    LEVEL_PRESETS,
    describeLevel,
    exactSolveLevel,
    levelThatSearches,
    parseLevel,
} from './levels.js';

// An exact solve takes a few seconds at most at this many empty squares; two more can
// take minutes.
const SOLVE_EMPTIES_LIMIT = 16;
const POLL_MILLISECONDS = 40;
const ICON_TURN_MILLISECONDS = 300;

const $ = (id) => document.getElementById(id);

// ---------------------------------------------------------------- the module's box

// Boxes the module asks for, shown one at a time as an in-page modal dialog.
const boxQueue = [];
let boxShown = null;

function showNextBox() {
    if (boxShown || boxQueue.length === 0) return;
    boxShown = boxQueue.shift();
    const dialog = $('message-box');
    $('message-box-caption').textContent = boxShown.box.caption;
    $('message-box-text').textContent = boxShown.box.message;
    dialog.classList.toggle('warning', (boxShown.box.flags & 0xf0) === 0x30);
    dialog.classList.toggle('information', (boxShown.box.flags & 0xf0) === 0x40);
    dialog.showModal();
}

$('message-box').addEventListener('close', () => {
    const closing = boxShown;
    boxShown = null;
    if (closing) closing.close(1);
    showNextBox();
    pumpNotices();
    watchMessageBox();
});

// Whether the module holds a box open (MesboxStatus), shown on the page's body for anyone
// who looks, until the box thread has let it go.
function watchMessageBox() {
    if (!engine || engine.exited) return;
    const open = engine.messageBoxOpen();
    document.body.dataset.messageBox = open ? 'open' : 'closed';
    if (open) setTimeout(watchMessageBox, 50);
}

function onMessageBox(box, close) {
    boxQueue.push({ box, close });
    showNextBox();
}

// ---------------------------------------------------------------- the window icon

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

// ---------------------------------------------------------------- start-up

let engine = null;

function onProcessExit(code) {
    $('game').hidden = true;
    $('engine-stopped').hidden = false;
    $('engine-stopped-text').textContent =
        `The engine refused to run with this page (it ended with code ${code}). ` +
        'Its message says why; reload the page to start again.';
    $('startup').textContent = 'The engine has stopped.';
    document.body.dataset.state = 'exited';
}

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
    location.reload();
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

async function start() {
    if (!browserHasSimd()) {
        $('startup').textContent =
            'The engine cannot start in this browser: it needs WebAssembly SIMD (Chrome or Edge 91, Firefox 89, Safari 16.4 or later).';
        document.body.dataset.state = 'no-simd';
        return;
    }
    if (globalThis.crossOriginIsolated) sessionStorage.removeItem(ISOLATION_TRIED);
    if (!globalThis.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
        if (await isolateWithWorker()) return;
        $('isolation-error').hidden = false;
        $('startup').textContent = 'The engine cannot start on this page.';
        document.body.dataset.state = 'not-isolated';
        return;
    }
    try {
        await loadScript('orvane3.js');
        engine = await Engine.load({ onMessageBox, onClassIconChanged, onProcessExit });
    } catch (error) {
        $('startup').textContent = `The engine could not be loaded: ${error.message || error}`;
        document.body.dataset.state = 'failed';
        return;
    }
    // A page that speaks another interface version is refused by the module; the
    // parameter lets that be seen.
    const asked = new URLSearchParams(location.search).get('interface');
    const version = asked !== null ? Number(asked) : INTERFACE_VERSION;
    const ready = engine.initialize(version);
    if (engine.exited || ready === null) return;
    if (ready !== 0) {
        onProcessExit(ready);
        return;
    }
    setUpControls();
    newGame('white');
    $('game').hidden = false;
    // From the start of the page's navigation.
    const startupMs = performance.now();
    document.body.dataset.startupMs = startupMs.toFixed(0);
    document.body.dataset.state = 'ready';
    $('startup').textContent = `Engine ready in ${startupMs.toFixed(0)} ms.`;
}

// ---------------------------------------------------------------- the game

const game = {
    startBoard: initialBoard(),
    startSide: BLACK,
    played: [], // { move, side }; passes are moves too (PASS)
    undone: [], // groups of moves taken back, for redo
    enginePlays: 'white',
    level: DEFAULT_LEVEL,
    showLegal: true,
    over: false,
    iconChoice: 0,
};

let think = null; // { purpose: 'play' | 'analyse' | 'solve', side, level, timer }
let lastSnapshot = null;
let boardView = null;

function sideToMove() {
    return game.played.length === 0 ? game.startSide : -game.played[game.played.length - 1].side;
}

function legalMoves(side) {
    const moves = [];
    for (let square = 0; square < 64; ++square) if (engine.test(square, side) > 0) moves.push(square);
    return moves;
}

function enginePlaysSide(side) {
    const plays = game.enginePlays;
    return plays === 'both' || (plays === 'black' && side === BLACK) || (plays === 'white' && side === WHITE);
}

// The host board holds the position after the played moves: the start board with each
// move played again through the module.
function setUpBoard() {
    engine.writeBoard(game.startBoard);
    for (const { move, side } of game.played) {
        if (move !== PASS && engine.reverse(move, side) === 0) {
            throw new Error(`move ${squareName(move)} of the game is illegal`);
        }
    }
}

// Plays passes for a side that has no move, and tells whether the game has ended.
function settle(announcements) {
    for (;;) {
        const side = sideToMove();
        if (legalMoves(side).length > 0) {
            game.over = false;
            return;
        }
        if (legalMoves(-side).length === 0) {
            game.over = true;
            return;
        }
        game.played.push({ move: PASS, side });
        announcements.push(`${sideName(side)} passes.`);
    }
}

function resultText() {
    const board = engine.readBoard();
    const score = finalScore(board, BLACK);
    const black = countDiscs(board, BLACK);
    const white = countDiscs(board, WHITE);
    if (score === 0) return `Draw, ${black}-${white}.`;
    const winner = score > 0 ? 'Black' : 'White';
    return `${winner} wins ${Math.max(black, white)}-${Math.min(black, white)} (by ${Math.abs(score)}).`;
}

function afterMove(announcements) {
    settle(announcements);
    $('announce').textContent = announcements.join(' ');
    if (game.over) {
        const result = resultText();
        $('announce').textContent = [...announcements, `Game over: ${result}`].join(' ');
        notify(result, 'Game over');
    }
    render();
    scheduleEngine();
}

function playMove(square, by) {
    const side = sideToMove();
    if (game.over || square === PASS || engine.reverse(square, side) === 0) return false;
    game.played.push({ move: square, side });
    game.undone = [];
    afterMove([by === 'engine' ? `${sideName(side)} (engine) plays ${squareName(square)}.` : '']);
    return true;
}

function newGame(enginePlays, board = initialBoard(), side = BLACK, moves = []) {
    stopThink(false);
    game.startBoard = board;
    game.startSide = side;
    game.played = moves;
    game.undone = [];
    game.enginePlays = enginePlays;
    $('engine-plays').value = enginePlays;
    setUpBoard();
    afterMove([]);
}

// Takes back moves until a person is to move again (or the game's start); passes go with
// the move before them.
function undo() {
    stopThink(false);
    if (game.played.length === 0) return;
    const group = [];
    do {
        group.unshift(game.played.pop());
        while (game.played.length > 0 && game.played[game.played.length - 1].move === PASS) {
            group.unshift(game.played.pop());
        }
    } while (game.played.length > 0 && enginePlaysSide(sideToMove()) && game.enginePlays !== 'both');
    game.undone.push(group);
    setUpBoard();
    game.over = false;
    $('announce').textContent = `Took back ${group.filter((m) => m.move !== PASS).map((m) => squareName(m.move)).join(' ')}.`;
    render();
    if (game.enginePlays === 'both') return;
    scheduleEngine();
}

function redo() {
    stopThink(false);
    const group = game.undone.pop();
    if (!group) return;
    const keep = game.undone;
    for (const { move, side } of group) {
        if (move !== PASS) engine.reverse(move, side);
        game.played.push({ move, side });
    }
    game.undone = keep;
    $('announce').textContent = '';
    settle([]);
    render();
    scheduleEngine();
}

// ---------------------------------------------------------------- thinking

function scheduleEngine() {
    if (think || game.over || !enginePlaysSide(sideToMove())) return;
    // A moment for the page to draw the last move first.
    setTimeout(() => {
        if (!think && !game.over && enginePlaysSide(sideToMove())) startThink('play');
    }, 30);
}

function startThink(purpose) {
    if (think || game.over) return;
    const side = sideToMove();
    const empties = countEmpties(engine.readBoard());
    const level = purpose === 'solve' ? exactSolveLevel(empties) : levelThatSearches(game.level, empties);
    if (!engine.startThink(side, level)) {
        notify('The engine could not start a think.', 'Orvane');
        return;
    }
    think = { purpose, side, level, timer: setInterval(pollThink, POLL_MILLISECONDS), icon: 0 };
    think.iconTimer = setInterval(turnIcon, ICON_TURN_MILLISECONDS);
    document.body.dataset.thinking = purpose;
    pollThink();
}

// While the engine thinks the window icon turns through the module's four icons.
function turnIcon() {
    if (!think) return;
    think.icon = (think.icon + 1) % 4;
    engine.setWindowIcon(think.icon);
}

function endThink() {
    clearInterval(think.timer);
    clearInterval(think.iconTimer);
    const ended = think;
    think = null;
    delete document.body.dataset.thinking;
    engine.setWindowIcon(game.iconChoice);
    return ended;
}

// The label that names bestScore's scale. An endgame phase writes its label when it
// begins and reports once, at its end; until then the record holds what the midgame left,
// in evaluation units. The fields seen when the endgame label first showed tell the two
// apart.
function scoreLabel(snapshot) {
    if (!/^(WLD|EXT)/.test(snapshot.label) || snapshot.progress === PROGRESS_DONE) return snapshot.label;
    if (!think.beforeEndgame) {
        think.beforeEndgame = { bestMove: snapshot.bestMove, bestScore: snapshot.bestScore, updateTime: snapshot.updateTime };
    }
    const before = think.beforeEndgame;
    const unchanged =
        snapshot.bestMove === before.bestMove && snapshot.bestScore === before.bestScore && snapshot.updateTime === before.updateTime;
    return unchanged ? 'STD' : snapshot.label;
}

function takeSnapshot() {
    const snapshot = engine.snapshot();
    lastSnapshot = { ...snapshot, scoreLabel: scoreLabel(snapshot), side: think.side, level: think.level, purpose: think.purpose };
    return snapshot;
}

function pollThink() {
    if (!think) return;
    const snapshot = takeSnapshot();
    renderThink();
    if (snapshot.progress === PROGRESS_DONE) finishThink(snapshot);
}

function finishThink(snapshot) {
    const ended = endThink();
    renderThink();
    if (ended.purpose === 'play') {
        playReported(snapshot, ended);
    } else {
        const best = snapshot.bestMove >= 0 ? squareName(snapshot.bestMove) : '-';
        $('announce').textContent = `${ended.purpose === 'solve' ? 'Solved' : 'Analysis'}: ${best}, ${scoreText(snapshot.bestScore, snapshot.label)} (${snapshot.label}).`;
        render();
    }
}

// A move comes only from the think's own reports: bestMove was cleared before it began.
function playReported(snapshot, ended) {
    const move = snapshot.bestMove;
    if (snapshot.progress > 0 && move >= 0 && move < 64 && engine.test(move, ended.side) > 0) {
        playMove(move, 'engine');
    } else {
        notify('The think was stopped before it reported a move; the engine will think again.', 'Orvane');
        render();
        scheduleEngine();
    }
}

// Stops the think. With `playIt` a play think's last reported move is played.
function stopThink(playIt) {
    if (!think) return;
    engine.terminate();
    const snapshot = takeSnapshot();
    const ended = endThink();
    renderThink();
    if (ended.purpose === 'play' && playIt) {
        playReported(snapshot, ended);
    } else {
        render();
    }
}

// ---------------------------------------------------------------- notices

// Ends of games and errors go through the module's own box, one at a time.
const notices = [];
let noticeTimer = null;

function notify(message, caption) {
    notices.push({ message, caption });
    pumpNotices();
}

function pumpNotices() {
    if (notices.length === 0 || !engine || engine.exited) return;
    if (engine.messageBoxOpen() || boxShown) {
        if (!noticeTimer) noticeTimer = setTimeout(() => ((noticeTimer = null), pumpNotices()), 100);
        return;
    }
    const { message, caption } = notices.shift();
    if (engine.startMessageBox(message, caption) === 0) notices.unshift({ message, caption });
    watchMessageBox();
    if (notices.length > 0 && !noticeTimer) noticeTimer = setTimeout(() => ((noticeTimer = null), pumpNotices()), 100);
}

// ---------------------------------------------------------------- drawing

function render() {
    const board = engine.readBoard();
    const side = sideToMove();
    const legal = game.over || !game.showLegal || (think && think.purpose === 'play') ? [] : legalMoves(side);
    let last = -1;
    for (let index = game.played.length - 1; index >= 0; --index) {
        if (game.played[index].move !== PASS) {
            last = game.played[index].move;
            break;
        }
    }
    const best = think && lastSnapshot && lastSnapshot.progress > 0 ? lastSnapshot.bestMove : -1;
    boardView.draw({ board, side, legal, last, best });
    $('black-count').textContent = countDiscs(board, BLACK);
    $('white-count').textContent = countDiscs(board, WHITE);
    $('empty-count').textContent = `${countEmpties(board)} empty`;
    const mover = enginePlaysSide(side) ? `${sideName(side)} to move (engine)` : `${sideName(side)} to move`;
    let turn = mover;
    if (game.over) turn = `Game over: ${resultText()}`;
    else if (think && think.purpose === 'play') turn = `${sideName(side)} (engine) is thinking…`;
    else if (think) turn = `${mover}; the engine is ${think.purpose === 'solve' ? 'solving' : 'analysing'}…`;
    $('turn').textContent = turn;
    document.body.dataset.side = side === BLACK ? 'black' : 'white';
    document.body.dataset.over = game.over ? 'yes' : 'no';
    $('move-list').textContent = moveListText(game.played) || '-';
    $('undo').disabled = game.played.length === 0;
    $('redo').disabled = game.undone.length === 0;
    const thinking = think !== null;
    $('stop').disabled = !thinking;
    $('move-now').disabled = !(thinking && think.purpose === 'play');
    $('analyse').disabled = thinking || game.over;
    const solvable = countEmpties(board) <= SOLVE_EMPTIES_LIMIT;
    $('solve').disabled = thinking || game.over || !solvable;
    $('solve').title = solvable ? 'Solve the position exactly' : `Exact solves need ${SOLVE_EMPTIES_LIMIT} or fewer empty squares`;
}

function renderThink() {
    const snapshot = lastSnapshot;
    if (!snapshot) return;
    const done = snapshot.progress === PROGRESS_DONE;
    const elapsed = ((done ? snapshot.updateTime : snapshot.now) - snapshot.startTime) | 0;
    $('think-progress').value = snapshot.progress;
    $('think-percent').textContent = `${Math.round((snapshot.progress * 100) / PROGRESS_DONE)}%`;
    $('think-label').textContent = snapshot.label || '-';
    const reported = snapshot.progress > 0 && snapshot.bestMove >= 0;
    $('think-best').textContent = reported ? moveName(snapshot.bestMove, snapshot.side) : '-';
    $('think-score').textContent = reported ? scoreText(snapshot.bestScore, snapshot.scoreLabel) : '-';
    $('think-nodes').textContent = snapshot.nodeCount.toLocaleString('en-US');
    const seconds = Math.max(elapsed, 0) / 1000;
    $('think-time').textContent = `${seconds.toFixed(2)} s`;
    $('think-time').dataset.milliseconds = String(Math.max(elapsed, 0));
    $('think-nodes').dataset.nodes = String(snapshot.nodeCount);
    $('think-speed').textContent = seconds > 0 ? `${Math.round(snapshot.nodeCount / seconds).toLocaleString('en-US')} nodes/s` : '-';
    render();
}

// ---------------------------------------------------------------- controls

function onSquare(square) {
    if (!engine || game.over || think || enginePlaysSide(sideToMove())) return;
    if (!playMove(square, 'person')) {
        $('announce').textContent = `${squareName(square)} is not a legal move for ${sideName(sideToMove())}.`;
    }
}

function setLevel(level) {
    game.level = level;
    $('level-raw').value = String(level);
    const preset = LEVEL_PRESETS.find((p) => p.level === level);
    $('level-preset').value = preset ? String(level) : 'custom';
    $('level-description').textContent = describeLevel(level);
}

// A pasted game is played again move by move through the module, with the passes that
// the text leaves out; a move that is not legal is reported with its number.
function loadText(text) {
    let parsed;
    try {
        parsed = parseGameText(text);
    } catch (error) {
        if (error instanceof FormatError) {
            notify(error.message, 'The text could not be read');
            return;
        }
        throw error;
    }
    stopThink(false);
    engine.writeBoard(parsed.board);
    const played = [];
    let side = parsed.side;
    let number = 0;
    for (const entry of parsed.moves) {
        ++number;
        const hasMove = legalMoves(side).length > 0;
        if (entry.side !== undefined && entry.side !== side && !hasMove) {
            played.push({ move: PASS, side });
            side = -side;
        }
        if (entry.move === PASS) {
            if (hasMove && (entry.side === undefined || entry.side === side)) {
                setUpBoard();
                notify(`Move ${number}: ${sideName(side)} passes but has a legal move.`, 'The game could not be loaded');
                return;
            }
            played.push({ move: PASS, side });
            side = -side;
            continue;
        }
        if (!hasMove && legalMoves(-side).length > 0 && entry.side === undefined) {
            played.push({ move: PASS, side });
            side = -side;
        }
        if ((entry.side !== undefined && entry.side !== side) || engine.reverse(entry.move, side) === 0) {
            setUpBoard();
            notify(`Move ${number}, ${squareName(entry.move)}, is not legal for ${sideName(side)}.`, 'The game could not be loaded');
            return;
        }
        played.push({ move: entry.move, side });
        side = -side;
    }
    game.startBoard = parsed.board;
    game.startSide = parsed.side;
    game.played = played;
    game.undone = [];
    game.enginePlays = 'none';
    $('engine-plays').value = 'none';
    setUpBoard();
    afterMove([`Loaded ${parsed.kind === 'ggf' ? 'a GGF game' : parsed.kind === 'position' ? 'a position' : 'a move list'}.`]);
}

function gameRecordText(kind) {
    if (kind === 'moves') return moveListText(game.played);
    if (kind === 'position') return positionText(engine.readBoard(), sideToMove());
    const person = 'You';
    const name = (side) => (enginePlaysSide(side) ? `Orvane ${game.level}` : person);
    return ggfText({
        startBoard: game.startBoard,
        startSide: game.startSide,
        played: game.played,
        black: name(BLACK),
        white: name(WHITE),
        date: new Date().toISOString().slice(0, 10),
        result: game.over ? finalScore(engine.readBoard(), BLACK) : undefined,
    });
}

function copyRecord(kind) {
    const text = gameRecordText(kind);
    $('game-text').value = text;
    $('game-text').select();
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
}

function setUpControls() {
    boardView = new BoardView($('board'), onSquare);
    for (const preset of LEVEL_PRESETS) {
        const option = document.createElement('option');
        option.value = String(preset.level);
        option.textContent = preset.name;
        $('level-preset').appendChild(option);
    }
    const custom = document.createElement('option');
    custom.value = 'custom';
    custom.textContent = 'custom (raw level)';
    $('level-preset').appendChild(custom);
    setLevel(DEFAULT_LEVEL);

    $('level-preset').addEventListener('change', (event) => {
        if (event.target.value !== 'custom') setLevel(Number(event.target.value));
    });
    $('level-raw').addEventListener('change', (event) => {
        const level = parseLevel(event.target.value);
        if (level === null) {
            notify(`"${event.target.value}" is not a level: a whole number from 0 to 6099 (depth × 100 + endgame threshold).`, 'Level');
            setLevel(game.level);
        } else {
            setLevel(level);
        }
    });
    $('new-black').addEventListener('click', () => newGame('white'));
    $('new-white').addEventListener('click', () => newGame('black'));
    $('new-self').addEventListener('click', () => newGame('both'));
    $('engine-plays').addEventListener('change', (event) => {
        game.enginePlays = event.target.value;
        if (think && think.purpose === 'play' && !enginePlaysSide(think.side)) stopThink(false);
        render();
        scheduleEngine();
    });
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('stop').addEventListener('click', () => stopThink(true));
    $('move-now').addEventListener('click', () => stopThink(true));
    $('analyse').addEventListener('click', () => startThink('analyse'));
    $('solve').addEventListener('click', () => startThink('solve'));
    $('show-legal').addEventListener('change', (event) => {
        game.showLegal = event.target.checked;
        render();
    });
    $('window-icon').addEventListener('change', (event) => {
        game.iconChoice = Number(event.target.value);
        if (!think) engine.setWindowIcon(game.iconChoice);
    });
    $('load-text').addEventListener('click', () => loadText($('game-text').value));
    $('copy-moves').addEventListener('click', () => copyRecord('moves'));
    $('copy-ggf').addEventListener('click', () => copyRecord('ggf'));
    $('copy-position').addEventListener('click', () => copyRecord('position'));
    $('move-form').addEventListener('submit', (event) => {
        event.preventDefault();
        const text = $('move-input').value.trim();
        const square = parseSquare(text);
        if (square === null) {
            notify(`"${text}" is not a square: a letter a-h and a digit 1-8, such as d3.`, 'Move');
            return;
        }
        if (think || enginePlaysSide(sideToMove())) {
            $('announce').textContent = 'It is the engine\'s move.';
            return;
        }
        if (playMove(square, 'person')) {
            $('move-input').value = '';
        } else {
            $('announce').textContent = `${squareName(square)} is not a legal move for ${sideName(sideToMove())}.`;
        }
    });
    document.addEventListener('keydown', (event) => {
        if ($('message-box').open) return;
        const typing = event.target instanceof HTMLInputElement || event.target instanceof HTMLTextAreaElement;
        if (event.key === 'Escape' && think) {
            event.preventDefault();
            stopThink(true);
        } else if (!typing && (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'z') {
            event.preventDefault();
            if (event.shiftKey) redo();
            else undo();
        } else if (!typing && (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'y') {
            event.preventDefault();
            redo();
        }
    });
}

start();
