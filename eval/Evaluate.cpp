#include "eval/Evaluate.h"

#include "eval/EvaluateCellByCell.h"

namespace orvane {

#if !defined(__SSE2__)
int32_t Evaluate(const int8_t* board, Side side) {
    return EvaluateCellByCell(board, side);
}
#endif

}  // namespace orvane
