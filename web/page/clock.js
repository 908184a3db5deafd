// The game clocks: the time each side has left, running while that side is to move. The
// engine's move under a clock gets the budget the terminal host gives it (`orvane play
// --game-time`); the cases are in data/notation/move-budgets.txt.

import { BLACK } from './formats.js';

// Two moves more than are left to come, so that the last moves keep some time.
export const MOVE_BUDGET_RESERVE = 2;
const LEAST_BUDGET_SECONDS = 0.01;

// The seconds a move may take: the side's time left spread over its moves still to come
// (half the empty squares, rounded up) and MOVE_BUDGET_RESERVE more, plus the increment;
// never more than half of what is left, never less than a few milliseconds.
export function moveBudgetSeconds(leftSeconds, incrementSeconds, empties) {
    const left = Math.max(0, leftSeconds);
    const movesToCome = Math.trunc((Math.max(empties, 1) + 1) / 2);
    const spread = left / (movesToCome + MOVE_BUDGET_RESERVE) + incrementSeconds;
    return Math.max(LEAST_BUDGET_SECONDS, Math.min(spread, left / 2));
}

// "4:59", or "0:07.3" in the last ten seconds; never below 0:00.
export function clockText(milliseconds) {
    const ms = Math.max(0, milliseconds);
    if (ms < 10_000) return `0:0${(Math.floor(ms / 100) / 10).toFixed(1)}`;
    const seconds = Math.floor(ms / 1000);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export class GameClock {
    constructor(now = () => performance.now()) {
        this.now = now;
        this.minutes = 0;
        this.left = { black: 0, white: 0 };
        this.running = null; // 'black' | 'white' | null
        this.since = 0;
    }

    get on() {
        return this.minutes > 0;
    }

    // Both sides get `minutes` (0: no clock); nothing runs.
    reset(minutes) {
        this.minutes = minutes;
        this.left = { black: minutes * 60_000, white: minutes * 60_000 };
        this.running = null;
    }

    // The milliseconds `side` has left now.
    leftOf(side) {
        const key = side === BLACK ? 'black' : 'white';
        return this.left[key] - (this.running === key ? this.now() - this.since : 0);
    }

    // Runs the clock of `side` (null: none), stopping the other.
    run(side) {
        const key = side === null ? null : side === BLACK ? 'black' : 'white';
        if (key === this.running) return;
        if (this.running) this.left[this.running] -= this.now() - this.since;
        this.running = key;
        this.since = this.now();
    }

    toJSON() {
        return { minutes: this.minutes, left: { black: this.leftOf(BLACK), white: this.leftOf(-BLACK) } };
    }

    restore(saved) {
        if (!saved || !(saved.minutes > 0)) return;
        this.minutes = saved.minutes;
        this.left = { black: Number(saved.left.black) || 0, white: Number(saved.left.white) || 0 };
        this.running = null;
    }
}
