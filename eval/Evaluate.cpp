#include "eval/Evaluate.h"

#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInLanes.h"

namespace orvane {

int32_t Evaluate(const int8_t* board, Side side) {
#if defined(__SSE2__)
    return EvaluateInLanes(board, side);
#else
    return EvaluateCellByCell(board, side);
#endif
}

}  // namespace orvane
