#include "eval/Evaluate.h"

#include "board/TargetForms.h"
#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

#if !defined(ORVANE_SSE2_FORMS) || defined(ORVANE_SSE2_ASKED_AT_LOAD)

#if defined(ORVANE_SSE2_FORMS)
namespace {

// The lanes form entered from code that knows nothing of SSE2, on a stack that may be
// aligned to 4 bytes only (a Win32 thread's): the entry aligns it for the SSE2 values
// spilled to it.
ORVANE_SSE2_ENTRY int32_t EvaluateInLanesFromAnyStack(const int8_t* board, Side side) {
    return EvaluateInLanes(board, side);
}

}  // namespace
#endif

int32_t Evaluate(const int8_t* board, Side side) {
#if defined(ORVANE_SSE2_FORMS)
    // The processor is asked once, when the module is loaded.
    if (ProcessorHasSse2) return EvaluateInLanesFromAnyStack(board, side);
#endif
    return EvaluateCellByCell(board, side);
}

#endif

}  // namespace orvane
