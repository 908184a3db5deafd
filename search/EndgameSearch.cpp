#include "search/EndgameSearch.h"

#include "board/BoardStack.h"
#include "board/TargetForms.h"
#include "search/MoveScore.h"
#include "search/NodeDiscs.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"

// In the 32-bit build the lanes form hands SSE2 values between inline functions that end
// up compiled inside its SSE2 functions alone, so no call of another ABI passes them.
#if defined(__i386__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace orvane {
namespace {

// Every call below the first carries its position twice: as the board on the stack and as the
// discs of both sides in the node's form (NodeDiscs.h), which the caller derives from its own
// in three operations instead of reading 64 bytes. A move's flips are then found from them
// with no branch on the board; only the legality of the move is a branch.
//
// The solver is built once for each node form of the target (TargetForms.h), each copy
// compiled whole for its instruction set; a solve stays in the form it started in.

int32_t SolveInBase(Side side, NodeDiscs<NodeForm::BASE> discs, int32_t alpha, int32_t beta,
                    int32_t discBalance, const EmptyList* emptyList);
#if defined(ORVANE_SSE2_FORMS)
ORVANE_SSE2_TARGET int32_t SolveInLanes(Side side, NodeDiscs<NodeForm::LANES> discs, int32_t alpha,
                                        int32_t beta, int32_t discBalance,
                                        const EmptyList* emptyList);
#endif
#if defined(ORVANE_AVX2_FORMS)
ORVANE_AVX2_TARGET int32_t SolveInAvx2Lanes(Side side, NodeDiscs<NodeForm::AVX2_LANES> discs,
                                            int32_t alpha, int32_t beta, int32_t discBalance,
                                            const EmptyList* emptyList);
#endif
#if defined(__x86_64__)
[[gnu::target("avx2,popcnt")]] int32_t SolveInAvx2(Side side, NodeDiscs<NodeForm::AVX2> discs,
                                                   int32_t alpha, int32_t beta, int32_t discBalance,
                                                   const EmptyList* emptyList);
#endif

template <NodeForm FORM>
inline int32_t Solve(Side side, NodeDiscs<FORM> discs, int32_t alpha, int32_t beta,
                     int32_t discBalance, const EmptyList* emptyList) {
#if defined(__x86_64__)
    if constexpr (FORM == NodeForm::AVX2) {
        return SolveInAvx2(side, discs, alpha, beta, discBalance, emptyList);
    }
#endif
#if defined(ORVANE_SSE2_FORMS)
    if constexpr (FORM == NodeForm::LANES) {
        return SolveInLanes(side, discs, alpha, beta, discBalance, emptyList);
    }
#endif
#if defined(ORVANE_AVX2_FORMS)
    if constexpr (FORM == NodeForm::AVX2_LANES) {
        return SolveInAvx2Lanes(side, discs, alpha, beta, discBalance, emptyList);
    }
#endif
    if constexpr (FORM == NodeForm::BASE) {
        return SolveInBase(side, discs, alpha, beta, discBalance, emptyList);
    }
}

// What the solver returns for a list of one square: the move there fills the board, so its
// count of flips is all the score needs, and nothing is written or pushed. It counts as a node
// all the same.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t ScoreLastSquare(NodeDiscs<FORM> discs, int32_t discBalance,
                                                      int32_t square) {
    const auto flips = discs.FlipsAt(square);
    if (NodeDiscs<FORM>::NoFlips(flips)) return NO_MOVES;
    CountNode();
    return discBalance + 2 * NodeDiscs<FORM>::FlipCount(flips) + 1;
}

// A child's search, with a child of one square scored here rather than by a call.
template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SearchChild(Side side, NodeDiscs<FORM> discs, int32_t alpha,
                                                  int32_t beta, int32_t discBalance,
                                                  const EmptyList* list) {
    if (list->count == 1) return ScoreLastSquare<FORM>(discs, discBalance, list->squares[0]);
    return Solve<FORM>(side, discs, alpha, beta, discBalance, list);
}

template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SolveNode(Side side, NodeDiscs<FORM> discs, int32_t alpha,
                                                int32_t beta, int32_t discBalance,
                                                const EmptyList* emptyList) {
    using Discs = NodeDiscs<FORM>;
    const int32_t empties = emptyList->count;
    // The node's position is the caller's top; the level pushed above it is the working board,
    // written whole from the position for every move, so it starts uncopied.
    const int8_t* const position = TopBoard();
    BoardLevel level(BoardLevel::TO_OVERWRITE);
    int8_t* const board = TopBoard();
    int32_t moves = 0;
    const int32_t* const squares = emptyList->squares;
    // The child's list, shared by the probe, re-search and pass searches of one move: the
    // parent's squares in the parent's order without entry j. It starts without entry 0;
    // moving on from entry j to j + 1 only puts square j back in place j.
    EmptyList child;
    child.count = empties - 1;
    for (int32_t k = 0; k < empties - 1; ++k)
        child.squares[k] = squares[k + 1];
    for (int32_t j = 0; j < empties; ++j) {
        if (j > 0) child.squares[j - 1] = squares[j - 1];
        // Every square of the list is empty here, so no test precedes the move.
        const int32_t square = squares[j];
        const typename Discs::Flips flips = discs.FlipsAt(square);
        if (Discs::NoFlips(flips)) continue;
        Discs::WriteMoved(board, position, side, flips, square);
        // The placed disc and the flipped ones now count for the mover, and the flipped ones
        // no longer for the opponent.
        const int32_t balance = discBalance + 2 * Discs::FlipCount(flips) + 1;
        CountNode();
        ++moves;
        const Discs moverAfter = discs.After(flips, square);
        // Both inline (as everything below the node's function is), so that the SSE2 work of
        // the lanes form lands inside its SSE2 function and is never called.
        const auto search = [&](NextToMove next, int32_t low, int32_t high)
            __attribute__((always_inline)) {
            return next == NextToMove::OPPONENT
                       ? SearchChild<FORM>(-side, moverAfter.Turned(), low, high, -balance, &child)
                       : SearchChild<FORM>(side, moverAfter, low, high, balance, &child);
        };
        // The game is over with empties - 1 squares empty and 65 - empties discs on the
        // board; the opponent has none left exactly when they are all ours.
        const auto gameOver = [&]() __attribute__((always_inline)) {
            const bool wipedOut = balance == BOARD_SQUARES + 1 - empties;
            return wipedOut ? BOARD_SQUARES + empties - 1 : balance;
        };
        const int32_t score = ScoreOfMove(alpha, beta, search, gameOver);
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
    }
    return moves > 0 ? alpha : NO_MOVES;
}

[[gnu::flatten]] int32_t SolveInBase(Side side, NodeDiscs<NodeForm::BASE> discs, int32_t alpha,
                                     int32_t beta, int32_t discBalance,
                                     const EmptyList* emptyList) {
    return SolveNode<NodeForm::BASE>(side, discs, alpha, beta, discBalance, emptyList);
}
#if defined(ORVANE_SSE2_FORMS)
[[gnu::flatten]] ORVANE_SSE2_TARGET int32_t SolveInLanes(Side side,
                                                         NodeDiscs<NodeForm::LANES> discs,
                                                         int32_t alpha, int32_t beta,
                                                         int32_t discBalance,
                                                         const EmptyList* emptyList) {
    return SolveNode<NodeForm::LANES>(side, discs, alpha, beta, discBalance, emptyList);
}

// The root of a solve in lanes: the discs read from the board inside the form.
ORVANE_SSE2_ENTRY int32_t SolveFromBoardInLanes(Side side, int32_t alpha, int32_t beta,
                                                int32_t discBalance, const EmptyList* emptyList) {
    const auto discs = NodeDiscs<NodeForm::LANES>::Of(side, TopBoard());
    return SearchChild<NodeForm::LANES>(side, discs, alpha, beta, discBalance, emptyList);
}
#endif
#if defined(ORVANE_AVX2_FORMS)
[[gnu::flatten]] ORVANE_AVX2_TARGET int32_t SolveInAvx2Lanes(Side side,
                                                             NodeDiscs<NodeForm::AVX2_LANES> discs,
                                                             int32_t alpha, int32_t beta,
                                                             int32_t discBalance,
                                                             const EmptyList* emptyList) {
    return SolveNode<NodeForm::AVX2_LANES>(side, discs, alpha, beta, discBalance, emptyList);
}

ORVANE_AVX2_ENTRY int32_t SolveFromBoardInAvx2Lanes(Side side, int32_t alpha, int32_t beta,
                                                    int32_t discBalance,
                                                    const EmptyList* emptyList) {
    const auto discs = NodeDiscs<NodeForm::AVX2_LANES>::Of(side, TopBoard());
    return SearchChild<NodeForm::AVX2_LANES>(side, discs, alpha, beta, discBalance, emptyList);
}
#endif
#if defined(__x86_64__)
[[gnu::flatten]] int32_t SolveInAvx2(Side side, NodeDiscs<NodeForm::AVX2> discs, int32_t alpha,
                                     int32_t beta, int32_t discBalance,
                                     const EmptyList* emptyList) {
    return SolveNode<NodeForm::AVX2>(side, discs, alpha, beta, discBalance, emptyList);
}
#endif

template <NodeForm FORM>
int32_t SolveFromBoard(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                       const EmptyList* emptyList) {
    const auto discs = NodeDiscs<FORM>::Of(side, TopBoard());
    return SearchChild<FORM>(side, discs, alpha, beta, discBalance, emptyList);
}

}  // namespace

int32_t EndgameSearch(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                      const EmptyList* emptyList) {
    switch (ChosenNodeForm) {
#if defined(__x86_64__)
        case NodeForm::AVX2:
            return SolveFromBoard<NodeForm::AVX2>(side, alpha, beta, discBalance, emptyList);
#endif
#if defined(ORVANE_SSE2_FORMS)
        case NodeForm::LANES:
            return SolveFromBoardInLanes(side, alpha, beta, discBalance, emptyList);
#endif
#if defined(ORVANE_AVX2_FORMS)
        case NodeForm::AVX2_LANES:
            return SolveFromBoardInAvx2Lanes(side, alpha, beta, discBalance, emptyList);
#endif
        default:
            return SolveFromBoard<NodeForm::BASE>(side, alpha, beta, discBalance, emptyList);
    }
}

}  // namespace orvane
