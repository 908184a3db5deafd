#include "eval/Evaluate.h"

#include "board/Sse2.h"
#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

#if !defined(__SSE2__)

int32_t Evaluate(const int8_t* board, Side side) {
#if defined(ORVANE_EVALUATE_IN_LANES)
    // The processor is asked once, when the module is loaded.
    if (ProcessorHasSse2) return EvaluateInLanes(board, side);
#endif
    return EvaluateCellByCell(board, side);
}

#endif

}  // namespace orvane
