#pragma once

#include <cstdint>

#include "board/Board.h"
#include "board/TargetForms.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

// The static evaluation: `side` x the sum of the six tables' values for 28 fixed groups
// of squares (four corner blocks, four edges, the inner rows and columns, twelve
// diagonals). Looks at nothing else: not whose turn it is, nor mobility, nor the disc
// count. The result lies within -244..+244. The tables must have been built.
#if defined(ORVANE_SSE2_FORMS) && !defined(ORVANE_SSE2_ASKED_AT_LOAD)
// Inline, so that the search's horizon pays for no call.
inline int32_t Evaluate(const int8_t* board, Side side) {
    return EvaluateInLanes(board, side);
}
#else
// A call of its own, which takes the lanes form where the build has it and the processor
// runs it, the cell by cell form otherwise (inlined into the search, the cell by cell
// form left the 32-bit code too few registers).
int32_t Evaluate(const int8_t* board, Side side);
#endif

}  // namespace orvane
