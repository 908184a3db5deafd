// The board drawn in SVG: the green field, coordinates a-h and 1-8, the discs, the last
// move, the legal moves and the engine's best move so far. Each square is a button for
// clicks, taps and the keyboard.

import { BLACK, WHITE, squareName } from './formats.js';

const SVG = 'http://www.w3.org/2000/svg';
const CELL = 10;
const MARGIN = 6;
const SIZE = MARGIN * 2 + CELL * 8;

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
        for (let index = 0; index < 8; ++index) {
            const centre = MARGIN + CELL * index + CELL / 2;
            element('text', { x: centre, y: MARGIN / 2 + 1.3, class: 'coordinate' }, this.svg).textContent =
                'abcdefgh'[index];
            element('text', { x: MARGIN / 2, y: centre + 1.3, class: 'coordinate' }, this.svg).textContent = String(
                index + 1,
            );
        }
        this.cells = [];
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
                this.svg,
            );
            element('rect', { x, y, width: CELL, height: CELL, class: 'cell' }, group);
            const disc = element('circle', { cx: x + CELL / 2, cy: y + CELL / 2, r: CELL * 0.41, class: 'disc' }, group);
            const mark = element('circle', { cx: x + CELL / 2, cy: y + CELL / 2, r: CELL * 0.13, class: 'mark' }, group);
            group.addEventListener('click', () => this.onSquare(square));
            group.addEventListener('keydown', (event) => this.keyDown(event, square));
            this.cells.push({ group, disc, mark });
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
    // last: the last move's square or -1; best: the engine's best move so far or -1.
    draw({ board, side, legal, last, best }) {
        const legalSet = new Set(legal);
        for (let square = 0; square < 64; ++square) {
            const { group, disc, mark } = this.cells[square];
            const value = board[square];
            disc.setAttribute('class', value === BLACK ? 'disc black' : value === WHITE ? 'disc white' : 'disc none');
            let markClass = 'mark';
            if (square === best) markClass += ' best';
            else if (square === last) markClass += ' last';
            else if (legalSet.has(square)) markClass += side === BLACK ? ' legal legal-black' : ' legal legal-white';
            mark.setAttribute('class', markClass);
            group.classList.toggle('is-legal', legalSet.has(square));
            group.classList.toggle('is-last', square === last);
            group.classList.toggle('is-best', square === best);
            const owner = value === BLACK ? 'black' : value === WHITE ? 'white' : legalSet.has(square) ? 'legal' : 'empty';
            group.setAttribute('aria-label', `${squareName(square)} ${owner}`);
            group.dataset.disc = owner;
        }
    }
}
