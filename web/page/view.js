// What the page shows, drawn from the game record, the think watcher and the notices, at
// most once per animation frame however many changes came in between. It only draws: every
// decision is the page's (app.js).

import { clockText } from './clock.js';
import { PROGRESS_DONE } from './engine.js';
import {
    BLACK,
    PASS,
    WHITE,
    UNITS_LEGEND,
    blackViewDiscs,
    countDiscs,
    countEmpties,
    gameResult,
    moveListText,
    scaleOfLabel,
    scoreText,
    sideName,
    squareName,
} from './formats.js';

const $ = (id) => document.getElementById(id);
const SVG = 'http://www.w3.org/2000/svg';

// A move as the page writes it: one notation for both sides, lower case; "pass".
export function moveWord(move) {
    return move === PASS ? 'pass' : squareName(move);
}

export class PageView {
    // page: the state app.js keeps (record, watcher, notices, settings, ...).
    constructor(page, boardView) {
        this.page = page;
        this.boardView = boardView;
        this.frame = 0;
        this.listKey = '';
        this.playedDrawn = '';
    }

    // Asks for one drawing at the next animation frame.
    request() {
        if (this.frame) return;
        this.frame = requestAnimationFrame(() => {
            this.frame = 0;
            this.draw();
        });
    }

    draw() {
        const page = this.page;
        const { record, watcher } = page;
        const board = page.board();
        const side = record.sideToMove();
        const think = watcher.think;
        const playing = think && think.purpose === 'play';
        const legal = page.over || !page.settings.showLegal || playing ? [] : page.shownLegalMoves(side);
        const snapshot = watcher.snapshot;
        const best = think && think.purpose !== 'hint' && snapshot && snapshot.progress > 0 && !snapshot.single ? snapshot.bestMove : -1;
        // Discs flip when the game went one move on (and a pass) since the last drawing, not
        // when a new game, a loaded one or a step back changed the board.
        const played = moveListText(record.played);
        const onePlayed = played.length > this.playedDrawn.length && played.length <= this.playedDrawn.length + 4 && played.startsWith(this.playedDrawn);
        this.playedDrawn = played;
        this.boardView.draw({ board, side, legal, last: record.lastMove(), best, hints: page.hintTexts(), flip: onePlayed });

        const black = countDiscs(board, BLACK);
        const white = countDiscs(board, WHITE);
        const empties = countEmpties(board);
        $('black-count').textContent = black;
        $('white-count').textContent = white;
        $('empty-count').textContent = `${empties} empty`;
        $('counts').setAttribute('aria-label', `Black ${black} discs, White ${white} discs, ${empties} empty`);

        const mover = page.enginePlaysSide(side) ? `${sideName(side)} to move (engine)` : `${sideName(side)} to move`;
        let turn = mover;
        if (page.over) turn = `Game over: ${gameResult(board).text}.`;
        else if (playing) turn = `${sideName(side)} (engine) is thinking…`;
        else if (think && think.purpose !== 'hint') turn = `${mover}; the engine is ${think.purpose === 'solve' ? 'solving' : 'analysing'}…`;
        else if (page.reviewing) turn = `${sideName(side)} to move (${page.enginePlaysSide(side) ? 'engine; ' : ''}looking back: move ${record.length} of ${record.moves.length})`;
        $('turn').textContent = turn;
        $('announce').textContent = page.notices.line;
        document.body.dataset.side = side === BLACK ? 'black' : 'white';
        document.body.dataset.over = page.over ? 'yes' : 'no';

        $('undo').disabled = record.length === 0;
        $('redo').disabled = record.atEnd;
        const shown = think && think.purpose !== 'hint';
        $('stop').disabled = !shown && !page.engineTimer;
        $('move-now').disabled = !playing;
        $('analyse').disabled = Boolean(shown) || page.over;
        $('solve').disabled = Boolean(shown) || page.over;
        $('solve').title = page.solveAdvice(empties);

        this.drawClocks();
        this.drawThink();
        this.drawMoves();
        this.drawGraph();
    }

    drawClocks() {
        const { clock } = this.page;
        const shown = [BLACK, WHITE].filter((side) => this.page.timed(side));
        $('clocks').hidden = shown.length === 0;
        for (const side of [BLACK, WHITE]) {
            const element = $(side === BLACK ? 'clock-black' : 'clock-white');
            element.hidden = !shown.includes(side);
            const left = clock.leftOf(side);
            element.textContent = `${sideName(side)} ${clockText(left)}`;
            element.setAttribute('aria-label', `${sideName(side)}'s clock: ${clockText(left)} left`);
            element.classList.toggle('running', clock.running === (side === BLACK ? 'black' : 'white'));
            element.classList.toggle('up', left <= 0);
            element.dataset.milliseconds = String(Math.round(left));
        }
    }

    drawThink() {
        const snapshot = this.page.watcher.snapshot;
        const legend = $('units-legend');
        if (!snapshot) {
            $('think-progress').value = 0;
            $('think-progress').setAttribute('aria-valuetext', '0%');
            $('think-percent').textContent = '0%';
            for (const id of ['think-label', 'think-best', 'think-score', 'think-speed', 'think-time']) $(id).textContent = '-';
            $('think-nodes').textContent = '0';
            $('think-score').removeAttribute('title');
            legend.hidden = true;
            return;
        }
        const done = snapshot.progress === PROGRESS_DONE;
        const elapsed = Math.max(((done ? snapshot.updateTime : snapshot.now) - snapshot.startTime) | 0, 0);
        const percent = `${Math.round((snapshot.progress * 100) / PROGRESS_DONE)}%`;
        $('think-progress').value = snapshot.progress;
        $('think-progress').setAttribute('aria-valuetext', percent);
        $('think-percent').textContent = percent;
        $('think-label').textContent = snapshot.label || '-';
        const reported = snapshot.progress > 0 && snapshot.bestMove >= 0;
        $('think-best').textContent = snapshot.single
            ? `${moveWord(snapshot.single.move)} (the only move)`
            : reported
              ? `${moveWord(snapshot.bestMove)} for ${sideName(snapshot.side)}`
              : '-';
        const scored = snapshot.single ? snapshot.single.score : reported ? { value: snapshot.bestScore, label: snapshot.scoreLabel, side: snapshot.side } : null;
        $('think-score').textContent = scored ? scoreText(scored.value, scored.label, scored.side) : '-';
        const inUnits = scored && scaleOfLabel(scored.label) === 'evaluation units';
        if (inUnits) $('think-score').title = UNITS_LEGEND;
        else $('think-score').removeAttribute('title');
        legend.hidden = !inUnits;
        legend.textContent = inUnits ? UNITS_LEGEND : '';
        $('think-nodes').textContent = snapshot.nodeCount.toLocaleString('en-US');
        const seconds = elapsed / 1000;
        $('think-time').textContent = `${seconds.toFixed(2)} s`;
        $('think-time').dataset.milliseconds = String(elapsed);
        $('think-nodes').dataset.nodes = String(snapshot.nodeCount);
        $('think-speed').textContent = seconds > 0 ? `${Math.round(snapshot.nodeCount / seconds).toLocaleString('en-US')} nodes/s` : '-';
    }

    // The numbered list: "1. f5 d6", the engine's score after its moves, the current
    // position marked; moves beyond it (to redo) in grey. Rebuilt only when it changed.
    drawMoves() {
        const { record } = this.page;
        const list = $('move-list');
        list.dataset.moves = moveListText(record.played);
        const key = JSON.stringify([record.startSide, record.length, record.moves]);
        if (key === this.listKey) return;
        this.listKey = key;
        list.replaceChildren();
        let item = null;
        let number = 0;
        record.moves.forEach((entry, index) => {
            if (item === null || entry.side === BLACK) {
                item = document.createElement('li');
                ++number;
                const label = document.createElement('span');
                label.className = 'number';
                label.textContent = `${number}.`;
                item.appendChild(label);
                if (entry.side === WHITE) item.appendChild(document.createTextNode(' … '));
                list.appendChild(item);
            }
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.index = String(index + 1);
            button.textContent = moveWord(entry.move);
            let title = `${number}. ${sideName(entry.side)} ${moveWord(entry.move)}`;
            if (entry.score) {
                const words = scoreText(entry.score.value, entry.score.label, entry.score.side);
                const small = document.createElement('span');
                small.className = 'score';
                small.textContent = ` ${words.replace(/ for (Black|White)/, (m, s) => (s === 'Black' ? ' B' : ' W')).replace(' units', '').replace(' discs', 'd')}`;
                button.appendChild(small);
                title += `, engine's score ${words}`;
            }
            button.title = title;
            button.setAttribute('aria-label', title);
            if (index + 1 === record.length) button.setAttribute('aria-current', 'step');
            if (index + 1 > record.length) button.classList.add('ahead');
            item.appendChild(document.createTextNode(' '));
            item.appendChild(button);
        });
        const current = list.querySelector('[aria-current="step"]');
        if (current) current.scrollIntoView({ block: 'nearest' });
    }

    // The engine's score after each move that has one, Black's view, in discs where exact.
    drawGraph() {
        const { record } = this.page;
        const graph = $('graph');
        const key = JSON.stringify([record.length, record.moves.map((m) => m.score || null)]);
        if (key === this.graphKey) return;
        this.graphKey = key;
        graph.replaceChildren();
        const count = Math.max(record.moves.length, 1);
        const width = 300;
        const height = 80;
        const x = (index) => (index / count) * width;
        const line = document.createElementNS(SVG, 'line');
        Object.entries({ x1: 0, y1: height / 2, x2: width, y2: height / 2, class: 'axis' }).forEach(([k, v]) => line.setAttribute(k, v));
        graph.appendChild(line);
        const points = [];
        record.moves.forEach((entry, index) => {
            if (!entry.score) return;
            const discs = blackViewDiscs(entry.score.value, entry.score.label, entry.score.side);
            if (discs !== null) points.push({ index: index + 1, discs });
        });
        // The scale fits the largest score shown (at least 4 discs either way, at most 64),
        // so that a midgame's small figures still show their ups and downs.
        const reach = Math.min(64, Math.max(4, ...points.map((p) => Math.ceil(Math.abs(p.discs)))));
        const y = (discs) => height / 2 - discs * (height / 2 / reach);
        graph.dataset.reach = String(reach);
        if (points.length > 0) {
            const curve = document.createElementNS(SVG, 'polyline');
            curve.setAttribute('class', 'curve');
            curve.setAttribute('points', points.map((p) => `${x(p.index)},${y(p.discs)}`).join(' '));
            graph.appendChild(curve);
        }
        for (const point of points) {
            const dot = document.createElementNS(SVG, 'circle');
            dot.setAttribute('class', 'point');
            dot.setAttribute('cx', x(point.index));
            dot.setAttribute('cy', y(point.discs));
            dot.setAttribute('r', 3);
            dot.dataset.index = String(point.index);
            const title = document.createElementNS(SVG, 'title');
            title.textContent = `after move ${point.index}: ${point.discs >= 0 ? '+' : ''}${point.discs.toFixed(1)} for Black`;
            dot.appendChild(title);
            graph.appendChild(dot);
        }
        const here = document.createElementNS(SVG, 'line');
        Object.entries({ x1: x(record.length), y1: 0, x2: x(record.length), y2: height, class: 'here' }).forEach(([k, v]) => here.setAttribute(k, v));
        graph.appendChild(here);
        graph.dataset.points = String(points.length);
        $('graph-empty').hidden = points.length > 0;
    }
}
