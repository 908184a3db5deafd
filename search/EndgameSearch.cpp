#include "search/EndgameSearch.h"

#include <bit>

#include "board/BoardStack.h"
#include "board/DiscMasks.h"
#include "board/FlipSet.h"
#include "board/MovedBoard.h"
#include "board/TargetForms.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"

namespace orvane {
namespace {

// Every call below the first carries its position twice: as the board on the stack and as the
// masks of that board for the side to move, which the caller derives from its own in three
// operations instead of reading 64 bytes. A move's flips are then found from the masks with no
// branch on the board; only the legality of the move is a branch.
//
// The solver is built once for each node form of the target (TargetForms.h), each copy
// compiled whole for its instruction set; a solve stays in the form it started in.

int32_t SolveInBase(Side side, DiscMasks masks, int32_t alpha, int32_t beta, int32_t discBalance,
                    const EmptyList* emptyList);
#if defined(__x86_64__)
[[gnu::target("avx2,popcnt")]] int32_t SolveInAvx2(Side side, DiscMasks masks, int32_t alpha,
                                                   int32_t beta, int32_t discBalance,
                                                   const EmptyList* emptyList);
#endif

template <NodeForm FORM>
inline int32_t Solve(Side side, DiscMasks masks, int32_t alpha, int32_t beta, int32_t discBalance,
                     const EmptyList* emptyList) {
#if defined(__x86_64__)
    if constexpr (FORM == NodeForm::AVX2) {
        return SolveInAvx2(side, masks, alpha, beta, discBalance, emptyList);
    }
#endif
    return SolveInBase(side, masks, alpha, beta, discBalance, emptyList);
}

// The number of discs a move flips. The forms built for AVX2 count with one instruction (every
// processor with AVX2 has it); the others by fields.
template <NodeForm FORM>
inline int32_t FlipCount(uint64_t flips) {
    if constexpr (FORM == NodeForm::AVX2) return std::popcount(flips);
    return SquareCount(flips);
}

// What the solver returns for a list of one square: the move there fills the board, so its
// count of flips is all the score needs, and nothing is written or pushed. It counts as a node
// all the same.
template <NodeForm FORM>
inline int32_t ScoreLastSquare(DiscMasks masks, int32_t discBalance, int32_t square) {
    const uint64_t flips = FlipSet(masks, square);
    if (flips == 0) return NO_MOVES;
    CountNode();
    return discBalance + 2 * FlipCount<FORM>(flips) + 1;
}

// A child's search, with a child of one square scored here rather than by a call.
template <NodeForm FORM>
inline int32_t SearchChild(Side side, DiscMasks masks, int32_t alpha, int32_t beta,
                           int32_t discBalance, const EmptyList* list) {
    if (list->count == 1) return ScoreLastSquare<FORM>(masks, discBalance, list->squares[0]);
    return Solve<FORM>(side, masks, alpha, beta, discBalance, list);
}

template <NodeForm FORM>
[[gnu::always_inline]] inline int32_t SolveNode(Side side, DiscMasks masks, int32_t alpha,
                                                int32_t beta, int32_t discBalance,
                                                const EmptyList* emptyList) {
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
        const uint64_t flips = FlipSet(masks, square);
        if (flips == 0) continue;
        WriteMovedBoardIn<FORM>(board, position, side, flips | SquareBit(square));
        const int32_t flipped = FlipCount<FORM>(flips);
        // The placed disc and the flipped ones now count for the mover, and the flipped ones
        // no longer for the opponent.
        const int32_t balance = discBalance + 2 * flipped + 1;
        CountNode();
        ++moves;
        const DiscMasks moverAfter{masks.own | flips | SquareBit(square), masks.opponent & ~flips};
        const DiscMasks opponentAfter{moverAfter.opponent, moverAfter.own};

        const int32_t probe =
            SearchChild<FORM>(-side, opponentAfter, -alpha - 1, -alpha, -balance, &child);
        int32_t score = -probe;
        if (alpha < score && score < beta) {
            score = -SearchChild<FORM>(-side, opponentAfter, -beta, -score, -balance, &child);
        } else if (probe == NO_MOVES) {
            const int32_t again =
                SearchChild<FORM>(side, moverAfter, alpha, alpha + 1, balance, &child);
            if (alpha < again && again < beta) {
                score = SearchChild<FORM>(side, moverAfter, again, beta, balance, &child);
            } else if (again == NO_MOVES) {
                // The game is over with empties - 1 squares empty and 65 - empties discs on
                // the board; the opponent has none left exactly when they are all ours.
                const bool wipedOut = balance == BOARD_SQUARES + 1 - empties;
                score = wipedOut ? BOARD_SQUARES + empties - 1 : balance;
            } else {
                score = again;
            }
        }
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
    }
    return moves > 0 ? alpha : NO_MOVES;
}

[[gnu::flatten]] int32_t SolveInBase(Side side, DiscMasks masks, int32_t alpha, int32_t beta,
                                     int32_t discBalance, const EmptyList* emptyList) {
    return SolveNode<NodeForm::BASE>(side, masks, alpha, beta, discBalance, emptyList);
}
#if defined(__x86_64__)
[[gnu::flatten]] int32_t SolveInAvx2(Side side, DiscMasks masks, int32_t alpha, int32_t beta,
                                     int32_t discBalance, const EmptyList* emptyList) {
    return SolveNode<NodeForm::AVX2>(side, masks, alpha, beta, discBalance, emptyList);
}
#endif

}  // namespace

int32_t EndgameSearch(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                      const EmptyList* emptyList) {
    const DiscMasks masks = DiscMasksOf(side, TopBoard());
    switch (ChosenNodeForm) {
#if defined(__x86_64__)
        case NodeForm::AVX2:
            return SearchChild<NodeForm::AVX2>(side, masks, alpha, beta, discBalance, emptyList);
#endif
        default:
            return SearchChild<NodeForm::BASE>(side, masks, alpha, beta, discBalance, emptyList);
    }
}

}  // namespace orvane
