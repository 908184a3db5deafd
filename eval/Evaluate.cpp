#include "eval/Evaluate.h"

#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

#if !defined(__SSE2__)

#if defined(ORVANE_EVALUATE_IN_LANES)
namespace {
// Asked once, when the module is loaded.
const bool PROCESSOR_RUNS_LANES_FORM = ProcessorHasSse2();
}  // namespace
#endif

int32_t Evaluate(const int8_t* board, Side side) {
#if defined(ORVANE_EVALUATE_IN_LANES)
    if (PROCESSOR_RUNS_LANES_FORM) return EvaluateInLanes(board, side);
#endif
    return EvaluateCellByCell(board, side);
}

#endif

}  // namespace orvane
