// One think at a time, watched: it starts the module's think, polls the think record, keeps
// the last snapshot with the phase its score belongs to, turns the window icon, and calls
// back when the think has ended (by itself or stopped).

import { PROGRESS_DONE } from './engine.js';

const POLL_MILLISECONDS = 40;
const ICON_TURN_MILLISECONDS = 300;

export class ThinkWatcher {
    // onChange() after every new snapshot; onDone(snapshot, think) once a think has ended.
    constructor(engine, { onChange, onDone, restingIcon }) {
        this.engine = engine;
        this.onChange = onChange;
        this.onDone = onDone;
        this.restingIcon = restingIcon;
        this.think = null; // { purpose, side, level, ...what the caller adds }
        this.snapshot = null; // the last look at a think shown in the panel
    }

    get running() {
        return this.think !== null;
    }

    // Starts a think for `side` at `level`; `think` carries the purpose and whatever the
    // caller wants back in onDone. False when the module would not start one.
    start(think) {
        if (this.think) return false;
        if (!this.engine.startThink(think.side, think.level)) return false;
        this.think = { ...think, icon: 0, beforeEndgame: null };
        this.think.timer = setInterval(() => this.poll(), POLL_MILLISECONDS);
        this.think.iconTimer = setInterval(() => this.turnIcon(), ICON_TURN_MILLISECONDS);
        this.poll();
        return true;
    }

    // Stops the think that runs; onDone is called with what it reported last.
    stop() {
        if (!this.think) return;
        this.engine.terminate();
        this.finish(this.look());
    }

    // The panel shows nothing until the next think.
    clear() {
        this.snapshot = null;
        this.onChange();
    }

    poll() {
        if (!this.think) return;
        const snapshot = this.look();
        if (snapshot.progress === PROGRESS_DONE) this.finish(snapshot);
        else this.onChange();
    }

    look() {
        const snapshot = this.engine.snapshot();
        const think = this.think;
        const seen = { ...snapshot, scoreLabel: this.scoreLabel(snapshot), side: think.side, level: think.level, purpose: think.purpose };
        if (think.single) seen.single = { move: think.single.move, score: null };
        if (think.purpose !== 'hint') this.snapshot = seen;
        return seen;
    }

    finish(snapshot) {
        const think = this.think;
        clearInterval(think.timer);
        clearInterval(think.iconTimer);
        this.think = null;
        this.engine.setWindowIcon(this.restingIcon());
        this.onDone(snapshot, think);
        this.onChange();
    }

    // While the engine thinks the window icon turns through the module's four icons.
    turnIcon() {
        if (!this.think) return;
        this.think.icon = (this.think.icon + 1) % 4;
        this.engine.setWindowIcon(this.think.icon);
    }

    // The label that names bestScore's scale. An endgame phase writes its label when it
    // begins and reports once, at its end; until then the record holds what the midgame
    // left, in evaluation units. The fields seen when the endgame label first showed tell
    // the two apart.
    scoreLabel(snapshot) {
        if (!/^(WLD|EXT)/.test(snapshot.label) || snapshot.progress === PROGRESS_DONE) return snapshot.label;
        const think = this.think;
        if (!think.beforeEndgame) {
            think.beforeEndgame = { bestMove: snapshot.bestMove, bestScore: snapshot.bestScore, updateTime: snapshot.updateTime };
        }
        const before = think.beforeEndgame;
        const unchanged =
            snapshot.bestMove === before.bestMove && snapshot.bestScore === before.bestScore && snapshot.updateTime === before.updateTime;
        return unchanged ? 'STD' : snapshot.label;
    }
}
