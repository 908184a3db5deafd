// The board drawn in SVG: the green field, coordinates a-h and 1-8, the discs, the last
// move, the legal moves, the engine's best move so far and the hint scores. Each square is
// a cell of a grid of eight rows, for clicks, taps, the keyboard and screen readers; a disc
// that turns is flipped (a CSS animation, which prefers-reduced-motion turns off).

import { BLACK, WHITE, squareName } from './formats.js';

const SVG = 'http://www.w3.org/2000/svg';
const CELL = 10;
const MARGIN = 6;
// The coordinates take the margin on the top and the left; a thin frame on the other two.
const SIZE = MARGIN + CELL * 8 + 2;
// As long as the flip animation in style.css.
const FLIP_MILLISECONDS = 300;

function element(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (parent) parent.appendChild(node);
    return node;
}

export class BoardView {
    // onSquare(square) is called for a click, a tap, or Enter/Space on a square.
    constructor(container, onSquare) {
        this.onSquare = onSquare;
        this.svg = element('svg', {
            viewBox: `0 0 ${SIZE} ${SIZE}`,
            class: 'board',
            role: 'grid',
            'aria-label': 'Othello board',
        });
        container.appendChild(this.svg);
        element('rect', { x: 0, y: 0, width: SIZE, height: SIZE, class: 'board-frame', rx: 2 }, this.svg);
        const coordinates = element('g', { 'aria-hidden': 'true' }, this.svg);
        for (let index = 0; index < 8; ++index) {
            const centre = MARGIN + CELL * index + CELL / 2;
            element('text', { x: centre, y: MARGIN / 2 + 1.3, class: 'coordinate' }, coordinates).textContent =
                'abcdefgh'[index];
            element('text', { x: MARGIN / 2, y: centre + 1.3, class: 'coordinate' }, coordinates).textContent = String(
                index + 1,
            );
        }
        this.cells = [];
        const rows = [];
        for (let row = 0; row < 8; ++row) rows.push(element('g', { role: 'row', 'aria-label': `row ${row + 1}` }, this.svg));
        for (let square = 0; square < 64; ++square) {
            const x = MARGIN + CELL * (square % 8);
            const y = MARGIN + CELL * Math.trunc(square / 8);
            const group = element(
                'g',
                {
                    class: 'square',
                    'data-square': squareName(square),
                    tabindex: -1,
                    role: 'gridcell',
                    'aria-label': squareName(square),
                },
                rows[Math.trunc(square / 8)],
            );
            element('rect', { x, y, width: CELL, height: CELL, class: 'cell' }, group);
            const disc = element('circle', { cx: x + CELL / 2, cy: y + CELL / 2, r: CELL * 0.41, class: 'disc' }, group);
            const mark = element('circle', { cx: x + CELL / 2, cy: y + CELL / 2, r: CELL * 0.13, class: 'mark' }, group);
            const hint = element('text', { x: x + CELL / 2, y: y + CELL / 2 + 1.2, class: 'hint' }, group);
            disc.style.transformOrigin = `${x + CELL / 2}px ${y + CELL / 2}px`;
            group.addEventListener('click', () => this.onSquare(square));
            group.addEventListener('keydown', (event) => this.keyDown(event, square));
            this.cells.push({ group, disc, mark, hint, value: null });
        }
        // The small dots where the lines of the board meet, as on a real board.
        for (const [column, row] of [
            [2, 2],
            [6, 2],
            [2, 6],
            [6, 6],
        ]) {
            element('circle', { cx: MARGIN + CELL * column, cy: MARGIN + CELL * row, r: 0.8, class: 'star' }, this.svg);
        }
        this.focused = 19;
        this.cells[this.focused].group.setAttribute('tabindex', 0);
    }

    // Arrow keys move between squares; Enter or Space plays there.
    keyDown(event, square) {
        const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -8, ArrowDown: 8 };
        if (event.key in steps) {
            const column = square % 8;
            const step = steps[event.key];
            if ((step === -1 && column === 0) || (step === 1 && column === 7)) return;
            const next = square + step;
            if (next < 0 || next > 63) return;
            event.preventDefault();
            this.focus(next);
        } else if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            this.onSquare(square);
        }
    }

    focus(square) {
        this.cells[this.focused].group.setAttribute('tabindex', -1);
        this.focused = square;
        this.cells[square].group.setAttribute('tabindex', 0);
        this.cells[square].group.focus();
    }

    // board: 64 discs; legal: squares to show as legal for `side` (empty to hide them);
    // last: the last move's square or -1; best: the engine's best move so far or -1;
    // hints: square -> { text, best } for the hint scores; flip: the discs that turned
    // since the last drawing flip.
    draw({ board, side, legal, last, best, hints = new Map(), flip = true }) {
        const legalSet = new Set(legal);
        for (let square = 0; square < 64; ++square) {
            const cell = this.cells[square];
            const { group, disc, mark, hint } = cell;
            const value = board[square];
            if (flip && cell.value !== null && cell.value !== 0 && value !== 0 && cell.value !== value) {
                cell.flipUntil = performance.now() + FLIP_MILLISECONDS;
            } else if (!flip || value === 0) {
                // A board set anew ends the flips of the last move.
                cell.flipUntil = 0;
            }
            cell.value = value;
            const flipping = performance.now() < (cell.flipUntil || 0);
            const colour = value === BLACK ? 'disc black' : value === WHITE ? 'disc white' : 'disc none';
            disc.setAttribute('class', flipping ? `${colour} flip` : colour);
            const scored = hints.get(square);
            let markClass = 'mark';
            if (square === best) markClass += ' best';
            else if (square === last) markClass += ' last';
            else if (legalSet.has(square) && !scored) markClass += side === BLACK ? ' legal legal-black' : ' legal legal-white';
            mark.setAttribute('class', markClass);
            hint.textContent = scored ? scored.text : '';
            hint.setAttribute('class', scored && scored.best ? 'hint best-hint' : 'hint');
            group.classList.toggle('is-legal', legalSet.has(square));
            group.classList.toggle('is-last', square === last);
            group.classList.toggle('is-best', square === best);
            const owner = value === BLACK ? 'black' : value === WHITE ? 'white' : legalSet.has(square) ? 'legal' : 'empty';
            const words = [squareName(square), owner === 'legal' ? 'legal move' : owner];
            if (square === last) words.push('last move');
            if (scored) words.push(`score ${scored.text}${scored.best ? ', best' : ''}`);
            group.setAttribute('aria-label', words.join(', '));
            group.dataset.disc = owner;
            if (scored) group.dataset.hint = scored.text;
            else delete group.dataset.hint;
        }
    }
}
