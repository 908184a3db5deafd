/*
 * A host written in C that links against orvane3.ai through its import library, as a
 * host program built with a C compiler does: the declarations of orvane3.h (stdcall)
 * must reach the plain exports. Plays one think to its end and checks the answer.
 * Exit code 0 on success; otherwise the number of the failed check.
 */
#include <stdio.h>
#include <string.h>

#include "host/orvane3.h"

enum { THINK_TIMEOUT_MS = 60000, MIDGAME_DEPTH = 4, ENDGAME_THRESHOLD = 6 };

static int8_t board[64];
static ORVANE_THINK_RECORD think;
static char statusText[ORVANE_STATUS_TEXT_BYTES];
static uint8_t windowInfo[64];

int main(void) {
    if (Initialize(INTERFACE_VERSION, board, &think.side, statusText, windowInfo) != ORVANE_READY) {
        return 1;
    }
    if (UIRestart() != 1) return 2;
    if (UITest(19, 1) != 1 || UITest(20, 1) != 0) return 3;
    think.side = 1;
    think.level = OrvaneLevel(MIDGAME_DEPTH, ENDGAME_THRESHOLD);
    if (StartOrvane() == 0) return 4;
    const int32_t start = GetTimer();
    while (__atomic_load_n(&think.progress, __ATOMIC_ACQUIRE) != ORVANE_PROGRESS_DONE) {
        if ((uint32_t)(GetTimer() - start) > THINK_TIMEOUT_MS) return 5;
    }
    if (UITest(think.bestMove, 1) <= 0) return 6;
    if (strcmp(statusText, "STD LV-4") != 0) return 7;
    TerminateOrvane();
    if (UIReverse(think.bestMove, 1) != 1) return 8;
    printf("linked host: best move %d, score %d, %s\n", (int)think.bestMove, (int)think.bestScore,
           statusText);
    return 0;
}
