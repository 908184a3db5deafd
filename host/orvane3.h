/*
 * orvane3.h - the interface of the Othello engine module orvane3.ai, for host writers.
 *
 * The host owns four records and hands their addresses to Initialize; it keeps them
 * alive and at the same address for as long as the module may use them:
 *   - the board: 64 signed bytes, square = row * 8 + column (row 0 = squares 0..7),
 *     +1 and -1 for the two sides' discs, 0 for empty; any address;
 *   - the ORVANE_THINK_RECORD below, on a 4-byte boundary (ORVANE_THINK_RECORD_ALIGNMENT,
 *     which a plain declaration of the struct gets): the module writes each field
 *     as one whole 32-bit store while the host reads it. Initialize does not keep a record
 *     off that boundary and says so (ORVANE_MISALIGNED_THINK_RECORD);
 *   - the status text: a buffer of at least ORVANE_STATUS_TEXT_BYTES bytes, any address,
 *     that holds the phase label of the running think;
 *   - the window information record, any address, of which the module reads only the
 *     32-bit word at byte offset ORVANE_WINDOW_HANDLE_OFFSET: the host's main window
 *     handle, read afresh at every use, so the host may change it at any time.
 *
 * Call order: Initialize first, before any other export except GetTimer. Called before
 * it, or without a record they need (a null address), the other exports do nothing and
 * return 0: a think needs the board, the think record and the status text; the board
 * calls need the board. Initialize may be called again, with the same records or others
 * (after reloading the module, say): a think that runs is stopped first.
 *
 * Threads. Every export may be called from any thread of the host:
 *   - Initialize, StartOrvane, TerminateOrvane and StartMesbox change the module's state
 *     and run one at a time: a second caller waits until the first has returned. The
 *     module's own threads never wait for the host.
 *   - GetTimer, SetWindowIcon and MesboxStatus may be called at any moment, UITest too
 *     (it only reads the board, also while a think runs).
 *   - UIReverse and UIRestart write the host's board: not while a think runs, and not
 *     while another host thread uses the board (it is the host's, and the module takes
 *     no lock for it).
 *
 * A think: write `side` and `level` into the think record, call StartOrvane, then poll
 * the record. When `progress` reads 256 the think has ended and `bestMove` is final;
 * at any moment before, TerminateOrvane stops it and the record keeps the last
 * complete result (before the first one, the first report's move, which no phase has
 * scored: bestScore NO_MOVES). TerminateOrvane returns only once no think runs, also when another
 * thread is stopping the same think, so from its return on the host may change its
 * board and records. While a think runs the host must not change its board (UIReverse,
 * UIRestart) nor write any field of the record other than reading it; UITest is always
 * allowed. Read `progress` with acquire ordering: a host that reads a nonzero figure sees
 * the think's first report (its first move, with bestScore NO_MOVES until a phase has
 * scored it), not the last think's values; one that reads 256 sees the final values of
 * the other fields.
 *
 * The status label is rewritten in place while the host may read it, one byte at a
 * time. Read it so: copy all ORVANE_STATUS_TEXT_BYTES bytes (each byte read once, as a
 * volatile or atomic load), copy them again, and go on until two copies in a row are
 * equal; the label is that copy up to its first zero (the last byte is always zero). A
 * rewrite under way reads as the empty label.
 *
 * Message boxes: StartMesbox shows one on a thread of its own and returns at once;
 * MesboxStatus says whether it is still open.
 *
 * Unloading: the module stops no thread when it is unloaded. Once no think runs (progress
 * has read 256, or TerminateOrvane has returned) and MesboxStatus has returned 0, the
 * module may be unloaded at once, although its threads may still be running their last
 * instructions:
 *   - on Windows each of its threads holds a reference to the module and drops it as it
 *     ends, outside the module (FreeLibrary then unloads it after the last one);
 *   - on Linux the module is never unmapped once loaded (it is linked with -z nodelete):
 *     dlclose leaves it in place, and a later dlopen finds the same module with its
 *     state. Call Initialize again after loading it again.
 *
 * `level` is the midgame depth x ORVANE_LEVEL_DEPTH_FACTOR + the endgame threshold
 * (OrvaneLevel below): level 1020 searches 10 plies in the midgame and solves once 20 or
 * fewer squares are empty, for win/loss/draw at 20 and 19 (the ORVANE_WLD_SPAN counts
 * from the threshold down) and exactly from 18 on.
 */
#ifndef ORVANE3_H
#define ORVANE3_H

#include <stdint.h>

#if defined(_WIN32)
/* The Windows API convention, which hosts written in C, Delphi or Visual Basic expect. */
#define ORVANE_CALL __stdcall
#else
#define ORVANE_CALL
#endif

/* The module's own build marks the ten functions for export; a host sees plain
 * declarations. (The Windows build names its exports in its own way.) */
#if defined(ORVANE_BUILDING_MODULE) && !defined(_WIN32)
#define ORVANE_EXPORT __attribute__((visibility("default")))
#else
#define ORVANE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* The interface version Initialize requires. A host of another version is refused. */
    INTERFACE_VERSION = 0x300A08,
    /* bestScore of a think that has found no score yet. */
    NO_MOVES = -2147483647,
    /* progress once a think has ended. */
    ORVANE_PROGRESS_DONE = 256,
    /* The size of the status text buffer: the longest label and its terminating zero. */
    ORVANE_STATUS_TEXT_BYTES = 16,
    /* Where the window information record holds the host's main window handle. */
    ORVANE_WINDOW_HANDLE_OFFSET = 52,
    /* The boundary the think record's address must lie on. */
    ORVANE_THINK_RECORD_ALIGNMENT = 4
};

/* The results of Initialize. */
enum {
    /* Every export is ready. */
    ORVANE_READY = 0,
    /* The processor lacks MMX: only the board calls, GetTimer and SetWindowIcon work. */
    ORVANE_NO_MMX = 1,
    /* The think record is off a 4-byte boundary and was not kept: StartOrvane refuses to
     * think; everything else is ready. */
    ORVANE_MISALIGNED_THINK_RECORD = 2
};

/* The level encoding: midgame depth x ORVANE_LEVEL_DEPTH_FACTOR + endgame threshold
 * (0..99). The midgame iterations run to the depth when more squares are empty than the
 * depth; the endgame solve runs when at most `threshold` squares are empty, for
 * win/loss/draw while fewer than ORVANE_WLD_SPAN below the threshold, exactly further on. */
enum { ORVANE_LEVEL_DEPTH_FACTOR = 100, ORVANE_WLD_SPAN = 2 };

/* The think record: eight signed 32-bit little-endian fields at byte offsets 0..28. */
typedef struct ORVANE_THINK_RECORD {
    int32_t side;       /*  0: side to move, +1 or -1 (host) */
    int32_t level;      /*  4: midgame depth x 100 + endgame threshold (host) */
    int32_t bestMove;   /*  8: square 0..63 of the best move so far */
    int32_t bestScore;  /* 12: its score; the status label names the scale */
    int32_t startTime;  /* 16: millisecond clock when the think was started */
    int32_t updateTime; /* 20: millisecond clock of the last bestMove/bestScore write */
    int32_t nodeCount;  /* 24: moves played during the think */
    int32_t progress;   /* 28: 0..255 while thinking, 256 when ended */
} ORVANE_THINK_RECORD;

/* Stops a think that runs, checks the version and the processor, keeps the records,
 * builds the evaluation tables and sets the window's class icon (icon 105). Returns
 * ORVANE_READY, ORVANE_NO_MMX or ORVANE_MISALIGNED_THINK_RECORD (above); on a version
 * mismatch it shows a box and ends the host process with exit code 1. After ORVANE_NO_MMX
 * no think and no box starts (StartOrvane and StartMesbox return 0), also where an earlier
 * Initialize succeeded, until an Initialize succeeds again. */
ORVANE_EXPORT int32_t ORVANE_CALL Initialize(int32_t interfaceVersion, int8_t* board,
                                             int32_t* thinkRecord, char* statusText,
                                             void* windowInfo);

/* Makes icon 105, 106, 107 or 109 (by which & 3) the class icon of the host window.
 * Returns the previous class icon, 0 on failure. */
ORVANE_EXPORT int32_t ORVANE_CALL SetWindowIcon(int32_t which);

/* Resets the host board to the initial position. Returns 1 (0 without a board). */
ORVANE_EXPORT int32_t ORVANE_CALL UIRestart(void);

/* Plays `side` on `square` of the host board. Returns the discs flipped; 0 when the
 * move is illegal, the square occupied or an argument out of range (board untouched). */
ORVANE_EXPORT int32_t ORVANE_CALL UIReverse(int32_t square, int32_t side);

/* The discs UIReverse would flip, leaving the host board as it is; a move is legal
 * exactly when this is above 0. */
ORVANE_EXPORT int32_t ORVANE_CALL UITest(int32_t square, int32_t side);

/* Milliseconds since the system started, 32 bits, wrapping. */
ORVANE_EXPORT int32_t ORVANE_CALL GetTimer(void);

/* Starts a think on a background thread, at below-normal priority where the system
 * allows it, and returns at once: nonzero when a think runs, 0 when none does. It
 * empties the status text and sets progress and nodeCount to 0 and both times to now;
 * bestMove and bestScore keep the last think's values until the first report. A think
 * still running (a host that did not wait for 256) is stopped first. Without the board,
 * think record or status text it does nothing and returns 0. A `side` other than +1 or
 * -1, or a board square holding anything but +1, -1 or 0, is refused: 0, the resets done
 * and no think started. */
ORVANE_EXPORT int32_t ORVANE_CALL StartOrvane(void);

/* Stops the running think; returns once no think runs (the think writes nothing more).
 * Nonzero when a think thread was held and released, 0 when there was none (never
 * started, ended by itself or stopped already, by this thread or another). The think is
 * asked to stop and stops within a move or two of search; the record keeps what it wrote
 * before. */
ORVANE_EXPORT int32_t ORVANE_CALL TerminateOrvane(void);

/* Shows a message box on a thread of its own. `text` is "message\tcaption"; the
 * module writes a zero over the first tab. Without a tab the whole text is the message
 * and the caption is the string after its terminating zero. Keep the buffer alive and
 * unchanged until MesboxStatus returns 0. Returns the box thread's handle, 0 on failure
 * or while an earlier box is still open (one box at a time). */
ORVANE_EXPORT intptr_t ORVANE_CALL StartMesbox(char* text);

/* 1 while a message box started by StartMesbox is open, otherwise 0. */
ORVANE_EXPORT int32_t ORVANE_CALL MesboxStatus(void);

#ifdef __cplusplus
}
#endif

/* The level encoding as functions, constant expressions in C++. */
#ifdef __cplusplus
#define ORVANE_LEVEL_FUNCTION constexpr
#else
#define ORVANE_LEVEL_FUNCTION static inline
#endif

/* The level of `depth` midgame plies and an endgame `threshold` of 0..99. */
ORVANE_LEVEL_FUNCTION int32_t OrvaneLevel(int32_t depth, int32_t threshold) {
    return depth * ORVANE_LEVEL_DEPTH_FACTOR + threshold;
}

/* The midgame depth of a level. */
ORVANE_LEVEL_FUNCTION int32_t OrvaneLevelDepth(int32_t level) {
    return level / ORVANE_LEVEL_DEPTH_FACTOR;
}

/* The endgame threshold of a level. */
ORVANE_LEVEL_FUNCTION int32_t OrvaneLevelThreshold(int32_t level) {
    return level % ORVANE_LEVEL_DEPTH_FACTOR;
}

#endif /* ORVANE3_H */
