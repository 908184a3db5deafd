/*
 * Lists a board's empty squares in one pass over SquareOrder, overwriting the earlier list.
 */
#include "board/EmptyList.h"

#include "board/SquareOrder.h"

namespace orvane {

EmptyList ModuleEmptyList;

void BuildEmptyList(EmptyList* list, const int8_t* board) {
    int32_t count = 0;
    for (int32_t square : SquareOrder) {
        if (board[square] == 0) list->squares[count++] = square;
    }
    // A full board gives 0.
    list->count = count;
}

}  // namespace orvane
