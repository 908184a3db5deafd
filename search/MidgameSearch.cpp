#include "search/MidgameSearch.h"

#include <cassert>

#include "board/ApplyMove.h"
#include "board/BoardCounts.h"
#include "board/BoardStack.h"
#include "board/DiscMasks.h"
#include "board/EmptyList.h"
#include "board/FlipSet.h"
#include "board/LegalMoves.h"
#include "board/MovedBoard.h"
#include "board/TargetForms.h"
#include "eval/Evaluate.h"
#include "eval/EvaluateInAvx2.h"
#include "search/MoveScore.h"
#include "search/NodeDiscs.h"
#include "search/Scores.h"
#include "search/SquaresLeft.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"

// In the 32-bit build the lanes form hands SSE2 values between inline functions that end
// up compiled inside its SSE2 functions alone, so no call of another ABI passes them.
#if defined(__i386__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace orvane {
namespace {

// The search is built once for each node form of the target (TargetForms.h), each copy
// compiled whole for its instruction set; a search stays in the form it started in. Where
// a node finds its legal squares as a set it is handed its discs in the node's form, made
// by the caller from its own in three operations, instead of reading them from the board.
template <NodeForm FORM>
inline constexpr bool FINDS_LEGAL_SQUARES =
    SQUARE_SETS_FIT_IN_REGISTERS || FORM == NodeForm::LANES || FORM == NodeForm::AVX2_LANES;

int32_t SearchInBase(Side side, NodeDiscs<NodeForm::BASE> discs, int32_t alpha, int32_t beta,
                     int32_t depth);
#if defined(ORVANE_SSE2_FORMS)
ORVANE_SSE2_TARGET int32_t SearchInLanes(Side side, NodeDiscs<NodeForm::LANES> discs, int32_t alpha,
                                         int32_t beta, int32_t depth);
#endif
#if defined(ORVANE_AVX2_FORMS)
ORVANE_AVX2_TARGET int32_t SearchInAvx2Lanes(Side side, NodeDiscs<NodeForm::AVX2_LANES> discs,
                                             int32_t alpha, int32_t beta, int32_t depth);
#endif
#if defined(__x86_64__)
[[gnu::target("avx2,popcnt")]] int32_t SearchInAvx2(Side side, NodeDiscs<NodeForm::AVX2> discs,
                                                    int32_t alpha, int32_t beta, int32_t depth);
#endif

template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t Search(Side side, NodeDiscs<FORM> discs, int32_t alpha,
                                             int32_t beta, int32_t depth) {
#if defined(__x86_64__)
    if constexpr (FORM == NodeForm::AVX2) return SearchInAvx2(side, discs, alpha, beta, depth);
#endif
#if defined(ORVANE_SSE2_FORMS)
    if constexpr (FORM == NodeForm::LANES) return SearchInLanes(side, discs, alpha, beta, depth);
#endif
#if defined(ORVANE_AVX2_FORMS)
    if constexpr (FORM == NodeForm::AVX2_LANES) {
        return SearchInAvx2Lanes(side, discs, alpha, beta, depth);
    }
#endif
    if constexpr (FORM == NodeForm::BASE) return SearchInBase(side, discs, alpha, beta, depth);
}

// The score of the move just played on `board`, for `side`, which played it; `after` holds
// the discs after it in the mover's view where the node form keeps them.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t ScoreOfMovePlayed(Side side, int32_t alpha, int32_t beta,
                                                        int32_t depth, const int8_t* board,
                                                        NodeDiscs<FORM> after) {
    if (depth == 1) {
        // Each form but BASE runs only where the processor has its instructions: the
        // Evaluate of its width inline. (The AVX2 forms evaluate their last ply in
        // registers before they come here: ScoreOfMoveAt.)
#if defined(ORVANE_SSE2_FORMS)
        if constexpr (FORM == NodeForm::LANES) return EvaluateInLanes(board, side);
#endif
        return Evaluate(board, side);
    }
    // Either side searches the same position with the same plies left. Both inline (as
    // everything below the node's function is), so that the SSE2 work of the lanes form
    // lands inside its SSE2 function.
    const auto child = [&](NextToMove next, int32_t low, int32_t high)
        __attribute__((always_inline)) {
        return next == NextToMove::OPPONENT
                   ? Search<FORM>(-side, after.Turned(), low, high, depth - 1)
                   : Search<FORM>(side, after, low, high, depth - 1);
    };
    const auto gameOver = [&]() __attribute__((always_inline)) {
        return MIDGAME_DISC_SCALE * FinalScore(side);
    };
    return ScoreOfMove(alpha, beta, child, gameOver);
}

// The score of the move on `square` flipping `flips` from `position`, for `side`, which plays
// it on the working board `board`.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t ScoreOfMoveAt(Side side, NodeDiscs<FORM> discs,
                                                    typename NodeDiscs<FORM>::Flips flips,
                                                    int32_t square, int32_t alpha, int32_t beta,
                                                    int32_t depth, const int8_t* position,
                                                    int8_t* board) {
#if defined(ORVANE_AVX2_FORMS)
    if constexpr (FORM == NodeForm::AVX2 || FORM == NodeForm::AVX2_LANES) {
        // The last ply evaluates the board after the move where it was made, in registers:
        // nothing reads the working board there, so it is not written.
        if (depth == 1) {
            __m256i halves[2];
            NodeDiscs<FORM>::MovedBoard(position, side, flips, square, halves);
            CountNode();
            return EvaluateInAvx2(halves, side);
        }
    }
#endif
#if defined(ORVANE_WASM_SIMD_FORMS)
    // The same in WebAssembly, for the BASE form it runs.
    if constexpr (FORM == NodeForm::BASE) {
        if (depth == 1) {
            v128_t quarters[4];
            NodeDiscs<FORM>::MovedBoard(position, side, flips, square, quarters);
            CountNode();
            return EvaluateInLanes(quarters[0], quarters[1], quarters[2], quarters[3], side);
        }
    }
#endif
    NodeDiscs<FORM>::WriteMoved(board, position, side, flips, square);
    CountNode();
    return ScoreOfMovePlayed<FORM>(side, alpha, beta, depth, board, discs.After(flips, square));
}

// Where square sets fit in registers the node finds its legal squares as a set before any
// move is played: the other squares of the list are passed over with one bit test, and a
// side without moves is reported at once. Each move's flips come from the discs and the
// working board is written whole from the position, so nothing puts it back after a move.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SearchLegalSquares(Side side, NodeDiscs<FORM> discs,
                                                         int32_t alpha, int32_t beta,
                                                         int32_t depth) {
    using Discs = NodeDiscs<FORM>;
    const int8_t* const position = TopBoard();
    const uint64_t legal = discs.LegalSquares();
    if (legal == 0) return NO_MOVES;
    SquaresLeft<> movesLeft(legal);
    BoardLevel level(BoardLevel::TO_OVERWRITE);
    int8_t* const board = TopBoard();
    // The list stays as the root child's search found it until that search ends, and
    // holds every square still empty, so every legal square comes up before it ends.
    for (const int32_t* square = ModuleEmptyList.squares;; ++square) {
        assert(square != ModuleEmptyList.squares + ModuleEmptyList.count);
        if (!movesLeft.Has(*square)) continue;
        movesLeft.TakeOut(*square);
        const typename Discs::Flips flips = discs.FlipsAt(*square);
        assert(!Discs::NoFlips(flips));
        const int32_t score =
            ScoreOfMoveAt<FORM>(side, discs, flips, *square, alpha, beta, depth, position, board);
        // A stopped think ignores whatever comes back, so any value will do.
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
        if (movesLeft.IsEmpty()) return alpha;
    }
}

// Elsewhere each empty square is tried in turn on the working board, a copy of the position,
// and the board is put back after each move; no node reads its discs.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SearchEachSquare(Side side, int32_t alpha, int32_t beta,
                                                       int32_t depth) {
    BoardLevel level;
    int8_t* const board = TopBoard();
    const int32_t* const end = ModuleEmptyList.squares + ModuleEmptyList.count;
    int32_t moves = 0;
    for (const int32_t* square = ModuleEmptyList.squares; square != end; ++square) {
        // Squares filled since the list was built are skipped.
        if (board[*square] != 0) continue;
        if (ApplyMove(side, board, *square) == 0) continue;
        CountNode();
        ++moves;

        const int32_t score =
            ScoreOfMovePlayed<FORM>(side, alpha, beta, depth, board, NodeDiscs<FORM>{});
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
        RefreshTop();
    }
    return moves > 0 ? alpha : NO_MOVES;
}

template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SearchNode(Side side, NodeDiscs<FORM> discs, int32_t alpha,
                                                 int32_t beta, int32_t depth) {
    if constexpr (FINDS_LEGAL_SQUARES<FORM>) {
        return SearchLegalSquares<FORM>(side, discs, alpha, beta, depth);
    } else {
        return SearchEachSquare<FORM>(side, alpha, beta, depth);
    }
}

// The discs of the top board where the node form finds its legal squares as a set.
template <NodeForm FORM>
[[gnu::always_inline]] inline NodeDiscs<FORM> RootDiscs(Side side) {
    if constexpr (FINDS_LEGAL_SQUARES<FORM>) return NodeDiscs<FORM>::Of(side, TopBoard());
    return NodeDiscs<FORM>{};
}

[[gnu::flatten]] int32_t SearchInBase(Side side, NodeDiscs<NodeForm::BASE> discs, int32_t alpha,
                                      int32_t beta, int32_t depth) {
    return SearchNode<NodeForm::BASE>(side, discs, alpha, beta, depth);
}
#if defined(ORVANE_SSE2_FORMS)
[[gnu::flatten]] ORVANE_SSE2_TARGET int32_t SearchInLanes(Side side,
                                                          NodeDiscs<NodeForm::LANES> discs,
                                                          int32_t alpha, int32_t beta,
                                                          int32_t depth) {
    return SearchNode<NodeForm::LANES>(side, discs, alpha, beta, depth);
}

ORVANE_SSE2_ENTRY int32_t SearchFromRootInLanes(Side side, int32_t alpha, int32_t beta,
                                                int32_t depth) {
    return SearchInLanes(side, RootDiscs<NodeForm::LANES>(side), alpha, beta, depth);
}
#endif
#if defined(ORVANE_AVX2_FORMS)
[[gnu::flatten]] ORVANE_AVX2_TARGET int32_t SearchInAvx2Lanes(Side side,
                                                              NodeDiscs<NodeForm::AVX2_LANES> discs,
                                                              int32_t alpha, int32_t beta,
                                                              int32_t depth) {
    return SearchNode<NodeForm::AVX2_LANES>(side, discs, alpha, beta, depth);
}

ORVANE_AVX2_ENTRY int32_t SearchFromRootInAvx2Lanes(Side side, int32_t alpha, int32_t beta,
                                                    int32_t depth) {
    return SearchInAvx2Lanes(side, RootDiscs<NodeForm::AVX2_LANES>(side), alpha, beta, depth);
}
#endif
#if defined(__x86_64__)
[[gnu::flatten]] int32_t SearchInAvx2(Side side, NodeDiscs<NodeForm::AVX2> discs, int32_t alpha,
                                      int32_t beta, int32_t depth) {
    return SearchNode<NodeForm::AVX2>(side, discs, alpha, beta, depth);
}
#endif

}  // namespace

int32_t MidgameSearch(Side side, int32_t alpha, int32_t beta, int32_t depth) {
#if defined(__x86_64__)
    if (ChosenNodeForm == NodeForm::AVX2) {
        return SearchInAvx2(side, RootDiscs<NodeForm::AVX2>(side), alpha, beta, depth);
    }
#endif
#if defined(ORVANE_SSE2_FORMS)
    if (ChosenNodeForm == NodeForm::LANES) return SearchFromRootInLanes(side, alpha, beta, depth);
#endif
#if defined(ORVANE_AVX2_FORMS)
    if (ChosenNodeForm == NodeForm::AVX2_LANES) {
        return SearchFromRootInAvx2Lanes(side, alpha, beta, depth);
    }
#endif
    return SearchInBase(side, RootDiscs<NodeForm::BASE>(side), alpha, beta, depth);
}

}  // namespace orvane
