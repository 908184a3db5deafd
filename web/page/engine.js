// The page as the module's host: it owns the records (in the module's memory, where the
// think thread can reach them), calls the ten exports and polls the think record with
// atomic loads, as a host game program does.

export const INTERFACE_VERSION = 0x300a08;
export const PROGRESS_DONE = 256;
export const STATUS_TEXT_BYTES = 16;
const WINDOW_INFO_BYTES = 64;
const WINDOW_HANDLE_OFFSET = 52;
const BOX_TEXT_BYTES = 4096;

// The think record's fields, as 32-bit word indexes from its start.
const FIELD = { side: 0, level: 1, bestMove: 2, bestScore: 3, startTime: 4, updateTime: 5, nodeCount: 6, progress: 7 };

// The page's one window, as the window information record names it.
export const PAGE_WINDOW = 1;

// The most whole copies of the label read before a rewrite that never settles is taken for
// the empty label.
const LABEL_COPIES_MOST = 16;

// The status label as the interface says to read it while the module may rewrite it one
// byte at a time: copy all STATUS_TEXT_BYTES bytes (each read once, by `load(index)`), copy
// them again, until two copies in a row are equal; the label is that copy up to its first
// zero. A rewrite under way reads as the empty label.
export function readStatusLabel(load) {
    let previous = null;
    for (let copies = 0; copies < LABEL_COPIES_MOST; ++copies) {
        const copy = new Uint8Array(STATUS_TEXT_BYTES);
        for (let index = 0; index < STATUS_TEXT_BYTES; ++index) copy[index] = load(index);
        if (previous !== null && copy.every((byte, index) => byte === previous[index])) {
            const end = copy.indexOf(0);
            return String.fromCharCode(...copy.subarray(0, end < 0 ? STATUS_TEXT_BYTES : end));
        }
        previous = copy;
    }
    return '';
}

export class Engine {
    // Loads the module (orvane3.js must be loaded already) with the page's hooks for its
    // message box, its window icon and its process exit.
    static async load({ onMessageBox, onClassIconChanged, onProcessExit }) {
        const module = await globalThis.OrvaneModule({
            orvaneMessageBox: onMessageBox,
            orvaneClassIconChanged: onClassIconChanged,
            orvaneProcessExit: onProcessExit,
            // The module's runtime exit (after ExitProcess) comes here too.
            onExit: () => {},
        });
        return new Engine(module);
    }

    constructor(module) {
        this.module = module;
        this.exited = false;
        const allocate = (bytes) => {
            const address = module._malloc(bytes);
            module.HEAPU8.fill(0, address, address + bytes);
            return address;
        };
        this.boardAddress = allocate(64);
        this.recordAddress = allocate(32);
        this.statusAddress = allocate(STATUS_TEXT_BYTES);
        this.windowInfoAddress = allocate(WINDOW_INFO_BYTES);
        this.boxTextAddress = allocate(BOX_TEXT_BYTES);
        Atomics.store(module.HEAPU32, (this.windowInfoAddress + WINDOW_HANDLE_OFFSET) >> 2, PAGE_WINDOW);
    }

    get heap8() {
        return this.module.HEAP8;
    }
    get heapU8() {
        return this.module.HEAPU8;
    }
    get heap32() {
        return this.module.HEAP32;
    }

    // 0 when ready. A wrong version never returns: the module shows its box and ends its
    // process, which reaches the page as an exit (the page then stops calling it).
    initialize(version = INTERFACE_VERSION) {
        try {
            return this.module._Initialize(
                version,
                this.boardAddress,
                this.recordAddress,
                this.statusAddress,
                this.windowInfoAddress,
            );
        } catch (error) {
            if (error && error.name === 'ExitStatus') {
                this.exited = true;
                return null;
            }
            throw error;
        }
    }

    // The board calls.
    restart() {
        return this.module._UIRestart();
    }
    reverse(square, side) {
        return this.module._UIReverse(square, side);
    }
    test(square, side) {
        return this.module._UITest(square, side);
    }
    timer() {
        return this.module._GetTimer();
    }
    setWindowIcon(which) {
        return this.module._SetWindowIcon(which);
    }

    // The host board: the page writes it itself only to set up a position, never while a
    // think runs.
    readBoard() {
        return this.heap8.slice(this.boardAddress, this.boardAddress + 64);
    }
    writeBoard(board) {
        this.heap8.set(board, this.boardAddress);
    }

    field(name) {
        return Atomics.load(this.heap32, (this.recordAddress >> 2) + FIELD[name]);
    }
    setField(name, value) {
        Atomics.store(this.heap32, (this.recordAddress >> 2) + FIELD[name], value);
    }

    // Starts a think for `side` at `level`. bestMove is cleared first (the module leaves
    // the previous think's there until its first report), so that a move is only ever
    // taken from this think's own reports. Nonzero when the think started.
    startThink(side, level) {
        this.setField('side', side);
        this.setField('level', level);
        this.setField('bestMove', -1);
        return this.module._StartOrvane();
    }

    terminate() {
        return this.module._TerminateOrvane();
    }

    // The status text, read as the interface says (see readStatusLabel).
    statusText() {
        const heap = this.heapU8;
        return readStatusLabel((index) => Atomics.load(heap, this.statusAddress + index));
    }

    // One look at the think: progress first, so that a reading of 256 sees the final
    // values of the rest.
    snapshot() {
        const progress = this.field('progress');
        return {
            progress,
            bestMove: this.field('bestMove'),
            bestScore: this.field('bestScore'),
            startTime: this.field('startTime'),
            updateTime: this.field('updateTime'),
            nodeCount: this.field('nodeCount') >>> 0,
            label: this.statusText(),
            now: this.timer(),
        };
    }

    // The module's message box on its own thread: "message<tab>caption" in a buffer that
    // stays unchanged until the box is closed. 0 when no box could be started (one is
    // open already).
    startMessageBox(message, caption) {
        if (this.messageBoxOpen()) return 0;
        const bytes = new TextEncoder().encode(`${message}\t${caption}`);
        const length = Math.min(bytes.length, BOX_TEXT_BYTES - 2);
        this.heapU8.set(bytes.subarray(0, length), this.boxTextAddress);
        this.heapU8[this.boxTextAddress + length] = 0;
        this.heapU8[this.boxTextAddress + length + 1] = 0;
        return this.module._StartMesbox(this.boxTextAddress);
    }

    messageBoxOpen() {
        return this.module._MesboxStatus() !== 0;
    }
}
