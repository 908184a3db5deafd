// What the page tells the player: a notice line that lasts until something newer replaces
// it, and boxes (the end of a game, errors) shown through the module's own message box,
// one at a time, as an in-page modal dialog.

const $ = (id) => document.getElementById(id);

export class Notices {
    constructor(onChange) {
        this.onChange = onChange;
        this.engine = null;
        this.line = '';
        this.pending = []; // boxes asked of the module, not yet started
        this.shown = null; // the box on the screen: { box, close }
        this.waiting = [];
        this.retry = null;
        $('message-box').addEventListener('close', () => {
            const closing = this.shown;
            this.shown = null;
            if (closing) closing.close(1);
            this.showNextBox();
            this.pump();
            this.watchModuleBox();
        });
    }

    attach(engine) {
        this.engine = engine;
    }

    // The notice line; parts are joined with a space, empty parts left out.
    say(...parts) {
        this.line = parts.filter((part) => part).join(' ');
        this.onChange();
    }

    // Adds to the notice line.
    add(part) {
        this.say(this.line, part);
    }

    // A box through the module's StartMesbox.
    box(message, caption) {
        this.pending.push({ message, caption });
        this.pump();
    }

    pump() {
        const engine = this.engine;
        if (this.pending.length === 0 || !engine || engine.exited) return;
        if (engine.messageBoxOpen() || this.shown) {
            this.later();
            return;
        }
        const next = this.pending.shift();
        if (engine.startMessageBox(next.message, next.caption) === 0) this.pending.unshift(next);
        this.watchModuleBox();
        if (this.pending.length > 0) this.later();
    }

    later() {
        if (!this.retry) this.retry = setTimeout(() => ((this.retry = null), this.pump()), 100);
    }

    // The module's hook: a box it shows.
    onMessageBox(box, close) {
        this.waiting.push({ box, close });
        this.showNextBox();
    }

    showNextBox() {
        if (this.shown || this.waiting.length === 0) return;
        this.shown = this.waiting.shift();
        const { box } = this.shown;
        const dialog = $('message-box');
        $('message-box-caption').textContent = box.caption;
        $('message-box-text').textContent = box.message;
        dialog.classList.toggle('warning', (box.flags & 0xf0) === 0x30);
        dialog.classList.toggle('information', (box.flags & 0xf0) === 0x40);
        dialog.showModal();
    }

    // Whether the module holds a box open (MesboxStatus), shown on the page's body for
    // anyone who looks, until the box thread has let it go.
    watchModuleBox() {
        const engine = this.engine;
        if (!engine || engine.exited) return;
        const open = engine.messageBoxOpen();
        document.body.dataset.messageBox = open ? 'open' : 'closed';
        if (open) setTimeout(() => this.watchModuleBox(), 50);
    }
}
