/*
 * orvane3.h - the interface of the Othello engine module orvane3.ai, for host writers.
 *
 * The host owns four records and hands their addresses to Initialize once; it keeps
 * them alive and at the same address for as long as the module may use them:
 *   - the board: 64 signed bytes, square = row * 8 + column (row 0 = squares 0..7),
 *     +1 and -1 for the two sides' discs, 0 for empty;
 *   - the ORVANE_THINK_RECORD below;
 *   - the status text: a buffer of at least ORVANE_STATUS_TEXT_BYTES bytes that holds
 *     the phase label of the running think;
 *   - the window information record, of which the module reads only the 32-bit word at
 *     byte offset ORVANE_WINDOW_HANDLE_OFFSET: the host's main window handle.
 *
 * Call order: Initialize once, on the host's thread, before any other export except
 * GetTimer. Then the board calls, thinks and message boxes in any order. Called before
 * it, or without the record they need (a null address), the other exports do nothing
 * and return 0.
 *
 * A think: write `side` and `level` into the think record, call StartOrvane, then poll
 * the record. When `progress` reads 256 the think has ended and `bestMove` is final;
 * at any moment before, TerminateOrvane stops it and the record keeps the last
 * complete result. While a think runs the host must not change its board (UIReverse,
 * UIRestart) nor write any field of the record other than reading it; UITest is always
 * allowed. Read `progress` with acquire ordering: a host that reads 256 then sees the
 * final values of the other fields. The status text is rewritten in place while the
 * host may read it: read its first byte, then the rest, then the first byte again, and
 * read once more when it changed meanwhile.
 *
 * Message boxes: StartMesbox shows one on a thread of its own and returns at once;
 * MesboxStatus says whether it is still open.
 *
 * Before unloading the module, stop a running think (TerminateOrvane) and wait until
 * MesboxStatus returns 0; the module stops no thread when it is unloaded. On Windows
 * each of its threads holds a reference to the module until it has left it, so the
 * module may go the moment progress reads 256 or MesboxStatus 0. On Linux a thread may
 * still be leaving the module's code just then: wait a moment before dlclose.
 *
 * `level` is the midgame depth x 100 + the endgame threshold: level 1020 searches
 * 10 plies in the midgame and solves exactly once 20 or fewer squares are empty.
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

/* The interface version Initialize requires. A host of another version is refused. */
#define INTERFACE_VERSION 0x300A08

/* bestScore of a think that has found no score yet. */
#define NO_MOVES (-2147483647)

/* progress once a think has ended. */
#define ORVANE_PROGRESS_DONE 256

#define ORVANE_STATUS_TEXT_BYTES 16
#define ORVANE_WINDOW_HANDLE_OFFSET 52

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

/* Checks the version and the processor, keeps the records, builds the evaluation
 * tables and sets the window's class icon (icon 105). Returns 0 when ready, 1 when the
 * processor lacks MMX (then only the board calls, GetTimer and SetWindowIcon work); on
 * a version mismatch it shows a box and ends the host process with exit code 1. */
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

/* Starts a think on a background thread and returns at once: nonzero when started.
 * It empties the status text and sets progress and nodeCount to 0 and both times to
 * now; bestMove and bestScore keep the last think's values until the first report.
 * A think still running (a host that did not wait for 256) is stopped first. A `side`
 * other than +1 or -1, or a board square holding anything but +1, -1 or 0, is refused:
 * 0, the resets done and no think started. */
ORVANE_EXPORT int32_t ORVANE_CALL StartOrvane(void);

/* Stops the running think; returns once it can write nothing more. Nonzero when a
 * think thread was held and released, 0 when there was none (never started, ended by
 * itself or stopped already). The think is asked to stop and stops within a move or
 * two of search; the record keeps what it wrote before. */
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

#endif /* ORVANE3_H */
