#include "eval/Evaluate.h"

#include "board/TargetForms.h"
#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

#if !defined(ORVANE_SSE2_FORMS) || defined(ORVANE_SSE2_ASKED_AT_LOAD)

int32_t Evaluate(const int8_t* board, Side side) {
#if defined(ORVANE_SSE2_FORMS)
    // The processor is asked once, when the module is loaded.
    if (ProcessorHasSse2) return EvaluateInLanes(board, side);
#endif
    return EvaluateCellByCell(board, side);
}

#endif

}  // namespace orvane
