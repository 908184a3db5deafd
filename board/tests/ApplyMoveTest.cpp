/*
 * Plays moves in the scalar, mask and vector forms available to the build and the processor, and
 * compares their boards, flip sets and counts with a plain reference flipper. CheckEveryForm is
 * the centre: it takes the expected board from that flipper, derives the changed squares from it
 * and hands both to the helpers for SSE2 and AVX2 pairs. Three tests feed it, from random games,
 * random boards and runs laid along rays; the other two call ApplyMove alone on positions whose
 * outcome is written out by hand. Their loops over random positions stop soon after a failing
 * square, so the output shows one position and not thousands.
 */
#include "board/ApplyMove.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/DiscMasks.h"
#include "board/FlipSet.h"
#include "board/MovedBoard.h"
#include "board/PerDirectionApplyMove.h"
#include "board/SquarePairs.h"
#include "board/SquarePairsByAvx2.h"
#include "board/TargetForms.h"
#include "testsupport/PlainFlipper.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

// 'X' is a positive disc and 'O' a negative one whichever side moves, unlike the 's' and 'o' of
// FromRows, which follow the side to move. Square 0 is printed first, at the top left.
std::string Show(const BoardArray& board) {
    std::string text;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        text += board[square] > 0 ? 'X' : board[square] < 0 ? 'O' : '.';
        if (square % BOARD_WIDTH == BOARD_WIDTH - 1) text += '\n';
    }
    return text;
}

// The squares whose bytes differ between two boards.
uint64_t ChangedSquares(const BoardArray& before, const BoardArray& after) {
    // A legal move also changes the square played on, so the result is the flip set plus that
    // square, and CheckEveryForm masks it out before comparing with FlipSet. Equal boards give 0.
    uint64_t changed = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (before[square] != after[square]) changed |= SquareBit(square);
    }
    return changed;
}

#if defined(ORVANE_SSE2_FORMS)
// The forms on pairs of SSE2 lanes (SquarePairs.h): the discs as pairs, each lane as its
// set or that set turned, the flip set, its count and the board after the move.
template <typename Where>
ORVANE_SSE2_TARGET void CheckPairForms(Side side, DiscMasks masks, int32_t square, uint64_t flips,
                                       uint64_t changed, const BoardArray& board,
                                       const BoardArray& expected, const Where& where) {
    const DiscPairs pairs = DiscPairsOf(masks);
    // The aligned stores need a 16-byte boundary. A store puts the low half of the register in
    // lanes[0], which must be the set itself, and the high half in lanes[1], which must be the set
    // turned half way.
    alignas(16) uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), pairs.own);
    EXPECT_EQ(lanes[0], masks.own) << "own pair, " << where();
    EXPECT_EQ(lanes[1], TurnedHalfWay(masks.own)) << "own pair turned, " << where();
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), pairs.opponent);
    EXPECT_EQ(lanes[0], masks.opponent) << "opponent pair, " << where();
    EXPECT_EQ(lanes[1], TurnedHalfWay(masks.opponent)) << "opponent pair turned, " << where();

    const __m128i flipPair = FlipPairAt(pairs, square);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), flipPair);
    EXPECT_EQ(lanes[0], flips) << "flip pair, " << where();
    EXPECT_EQ(lanes[1], TurnedHalfWay(flips)) << "flip pair turned, " << where();
    EXPECT_EQ(IsEmptyPair(flipPair), flips == 0) << "flip pair empty, " << where();
    // Unlike the pair above, these lanes are not compared with the flip set square by square: only
    // their emptiness and their count have to agree with it.
    const __m128i flipLanes = FlipLanesAt(pairs, square);
    EXPECT_EQ(IsEmptyPair(flipLanes), flips == 0) << "flip lanes empty, " << where();
    EXPECT_EQ(SquareCountOfLanes(flipLanes), SquareCount(flips)) << "flip lanes count, " << where();
    if (flips != 0) {
        BoardArray moved;
        // 0x55 is none of the cell values -1, 0 and 1, so a byte that the writer leaves out cannot
        // pass for a right one.
        moved.fill(0x55);
        WriteMovedBoardByPair(moved.data(), board.data(), side, PairOf(changed));
        EXPECT_EQ(moved, expected) << "moved board from a pair, " << where();
    }
}
#endif

#if defined(ORVANE_AVX2_FORMS)
// The same on pairs worked on with AVX2 (SquarePairsByAvx2.h), against the SSE2 forms checked
// above and the masks.
template <typename Where>
ORVANE_AVX2_TARGET void CheckAvx2PairForms(Side side, DiscMasks masks, int32_t square,
                                           uint64_t flips, uint64_t changed,
                                           const BoardArray& board, const BoardArray& expected,
                                           const Where& where) {
    const DiscPairs pairs = DiscPairsOf(masks);
    alignas(16) uint64_t lanes[2];
    alignas(16) uint64_t expectedLanes[2];
    // Compared lane by lane with the SSE2 result, before any joining, so AVX2 has to divide the
    // flips between the two lanes in the same way and not just find the same squares.
    const __m128i flipLanes = FlipLanesByAvx2(pairs, square);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), flipLanes);
    _mm_store_si128(reinterpret_cast<__m128i*>(expectedLanes), FlipLanesAt(pairs, square));
    EXPECT_EQ(lanes[0], expectedLanes[0]) << "AVX2 flip lanes, " << where();
    EXPECT_EQ(lanes[1], expectedLanes[1]) << "AVX2 flip lanes turned, " << where();
    EXPECT_EQ(IsEmptyPairByTest(flipLanes), flips == 0) << "AVX2 flip lanes empty, " << where();
    EXPECT_EQ(SquareCountOfLanesByPopcnt(flipLanes), SquareCount(flips))
        << "AVX2 flip lanes count, " << where();
    // After joining, the low lane must hold the whole flip set and the high lane the same set
    // turned, the layout that FlipPairAt is held to.
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), JoinedLanesByShuffles(flipLanes));
    EXPECT_EQ(lanes[0], flips) << "AVX2 flip pair, " << where();
    EXPECT_EQ(lanes[1], TurnedHalfWay(flips)) << "AVX2 flip pair turned, " << where();
    // Both lanes at once, each other's mirror: a set in the high lane lands in the low one.
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    ReversedByShuffles(_mm_set_epi64x(static_cast<int64_t>(changed),
                                                      static_cast<int64_t>(flips))));
    // _mm_set_epi64x takes the high half first, so `changed` starts in the high lane and `flips`
    // in the low one. On a legal move the two differ by the played square, so lanes that were
    // turned but not exchanged would show; on an illegal one both are zero.
    EXPECT_EQ(lanes[0], TurnedHalfWay(changed)) << "AVX2 reversal, " << where();
    EXPECT_EQ(lanes[1], TurnedHalfWay(flips)) << "AVX2 reversal, " << where();
    if (flips != 0) {
        BoardArray moved;
        moved.fill(0x55);
        WriteMovedBoardByPairAvx2(moved.data(), board.data(), side, PairOf(changed));
        EXPECT_EQ(moved, expected) << "moved board from a pair by AVX2, " << where();
    }
}
#endif

// Plays `side` on the empty `square` of `board` in every form the engine has and checks
// each against the plain flipper and against the per-direction routine ApplyMove was
// first written as: ApplyMove and CountFlips and their forms on masks; the masks read by
// words and, where the processor has SSE2, by SSE2; the flip set, the writes of PlaceMove,
// and the board after the move made whole from the one before, by bytes, by SSE2 and by
// the target's own vector forms.
void CheckEveryForm(const BoardArray& board, Side side, int32_t square) {
    // GoogleTest evaluates what is streamed into an assertion only when it fails, so wrapping the
    // text in a lambda called there spares drawing the board for the checks that pass.
    const auto where = [&] {
        return ::testing::Message() << "side " << side << " square " << square << "\n"
                                    << Show(board);
    };
    // The plain flipper plays on this copy in place. The copy is then the board that every writing
    // form must reproduce, and its difference from `board` gives the squares that the flip sets
    // are checked against.
    BoardArray expected = board;
    const int32_t expectedFlips = testing::PlainApplyMove(side, expected, square);

    // Each routine that writes gets a fresh copy, so that it starts from the position before the
    // move; the count-only forms read `board` itself, which stays unchanged throughout.
    BoardArray perDirection = board;
    EXPECT_EQ(PerDirectionApplyMove(side, perDirection.data(), square), expectedFlips)
        << "per-direction reference, " << where();
    EXPECT_EQ(perDirection, expected) << "per-direction reference, " << where();
    EXPECT_EQ(PerDirectionCountFlips(side, board.data(), square), expectedFlips)
        << "per-direction count, " << where();

    BoardArray actual = board;
    EXPECT_EQ(ApplyMove(side, actual.data(), square), expectedFlips) << where();
    EXPECT_EQ(actual, expected) << where();
    EXPECT_EQ(CountFlips(side, board.data(), square), expectedFlips) << "count-only, " << where();
    BoardArray byMasks = board;
    EXPECT_EQ(MaskApplyMove(side, byMasks.data(), square), expectedFlips) << "masks, " << where();
    EXPECT_EQ(byMasks, expected) << "masks, " << where();
    EXPECT_EQ(MaskCountFlips(side, board.data(), square), expectedFlips)
        << "count-only on masks, " << where();

    // These masks are the input of the flip set and pair checks further down, so they are first
    // verified bit by bit: bit s of `own` is set exactly when square s holds a disc of `side`, and
    // bit s of `opponent` when it holds one of the other side.
    const DiscMasks masks = DiscMasksByWords(side, board.data());
    for (int32_t s = 0; s < BOARD_SQUARES; ++s) {
        EXPECT_EQ((masks.own >> s) & 1, board[s] == side ? 1u : 0u)
            << "own mask " << s << ", " << where();
        EXPECT_EQ((masks.opponent >> s) & 1, board[s] == -side ? 1u : 0u)
            << "opponent mask " << s << ", " << where();
    }
#if defined(ORVANE_SSE2_FORMS)
    // The macro only says that the SSE2 code was compiled in. The processor has to be asked as
    // well, since an instruction it lacks would end the whole test program.
    if (ProcessorHasSse2) {
        const DiscMasks bySse2 = DiscMasksBySse2(side, board.data());
        EXPECT_EQ(bySse2.own, masks.own) << "SSE2 masks, " << where();
        EXPECT_EQ(bySse2.opponent, masks.opponent) << "SSE2 masks, " << where();
    }
#endif
    const uint64_t flips = FlipSet(masks, square);
    const uint64_t changed = ChangedSquares(board, expected);
    // The test binds in one direction only: without an opponent disc next to the square there must
    // be no flips, but a neighbour that is not closed off by an own disc may still give zero
    // flips.
    if (!TouchesOpponent(masks, square)) {
        EXPECT_EQ(expectedFlips, 0) << "no opponent next to it, " << where();
    }
    // Worked example: in the initial position side 1 plays 19 and captures 27, with its own disc
    // on 35 behind it. `changed` then holds squares 19 and 27, and with 19 masked out the flip set
    // must be 27 alone.
    EXPECT_EQ(flips, changed & ~SquareBit(square)) << "flip set, " << where();
    EXPECT_EQ(OtherFormFlipSetFunctions[square](masks.own, masks.opponent), flips)
        << "flip set in the other form, " << where();
    EXPECT_EQ(FlipSetBySwitch(masks.own, masks.opponent, square), flips)
        << "flip set by a switch, " << where();
    EXPECT_EQ(SquareCount(flips), expectedFlips) << "flip set count, " << where();
#if defined(ORVANE_SSE2_FORMS)
    if (ProcessorHasSse2)
        CheckPairForms(side, masks, square, flips, changed, board, expected, where);
#endif
#if defined(ORVANE_AVX2_FORMS)
    if (NodeFormRunsHere(NodeForm::AVX2_LANES)) {
        CheckAvx2PairForms(side, masks, square, flips, changed, board, expected, where);
    }
#endif
    // The writers are tried only on legal moves; nothing here checks what they do with an empty
    // flip set. PlaceMove gets the flips and the played square separately, while the whole-board
    // writers get them together in `changed`.
    if (flips != 0) {
        BoardArray placed = board;
        EXPECT_EQ(PlaceMove(side, placed.data(), square, flips), expectedFlips) << where();
        EXPECT_EQ(placed, expected) << "PlaceMove, " << where();

        // A board made whole from the one before the move, over whatever it held.
        BoardArray moved;
        moved.fill(0x55);
        WriteMovedBoardByBytes(moved.data(), board.data(), side, changed);
        EXPECT_EQ(moved, expected) << "moved board by bytes, " << where();
#if defined(ORVANE_SSE2_FORMS)
        if (ProcessorHasSse2) {
            // Filled again before each writer, because the board still holds the right answer of
            // the one before and a writer that did nothing would pass.
            moved.fill(0x55);
            WriteMovedBoardBySse2(moved.data(), board.data(), side, changed);
            EXPECT_EQ(moved, expected) << "moved board by SSE2, " << where();
        }
#endif
#if defined(ORVANE_WASM_SIMD_FORMS)
        moved.fill(0x55);
        WriteMovedBoardBySimd128(moved.data(), board.data(), side, changed);
        EXPECT_EQ(moved, expected) << "moved board by WebAssembly SIMD, " << where();
#endif
#if defined(__x86_64__)
        // This asks for a different node form than the pair checks above, so either of the two can
        // run without the other.
        if (NodeFormRunsHere(NodeForm::AVX2)) {
            moved.fill(0x55);
            WriteMovedBoardByAvx2(moved.data(), board.data(), side, changed);
            EXPECT_EQ(moved, expected) << "moved board by AVX2, " << where();
        }
#endif
    }
}

// Plays `side` on every empty square of `board` in every form, stopping at the first
// difference.
void CompareOnEveryEmptySquare(const BoardArray& board, Side side) {
    // No test for legality: squares where the move captures nothing are checked too, and there all
    // forms must agree on zero flips. `side` need not be the side whose turn it is.
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0) continue;
        CheckEveryForm(board, side, square);
        // Looked at after the whole square, so a mismatch is reported for all the forms that show
        // it before the loop gives up. Callers test HasFailure themselves to leave their own
        // loops.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ApplyMoveTest, EveryFormMatchesTheReferencesOnPositionsFromRandomGames) {
    std::mt19937 rng(20240611);
    constexpr int32_t GAMES = 150;
    int32_t positions = 0;
    for (int32_t game = 0; game < GAMES && !HasFailure(); ++game) {
        BoardArray board = testing::InitialBoard();
        Side side = 1;
        // At most 60 squares can be filled, and a pass is followed by a move because the other
        // side was found to have one. That makes about 120 rounds at most, so the limit of 128
        // does not cut a game short but keeps the loop finite.
        for (int32_t ply = 0; ply < 2 * BOARD_SQUARES && !HasFailure(); ++ply) {
            CompareOnEveryEmptySquare(board, 1);
            CompareOnEveryEmptySquare(board, -1);
            ++positions;
            std::vector<int32_t> moves = testing::LegalMoves(board, side);
            if (moves.empty()) {
                // With no move for `side`, the game ends if the opponent has none either;
                // otherwise the turn passes and the same board is compared once more in the next
                // round.
                if (testing::LegalMoves(board, -side).empty()) break;
                side = -side;
                continue;
            }
            // `moves` is known not to be empty here; with an empty one, size() - 1 would wrap
            // round to the largest size_t.
            const size_t pick = std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng);
            // The routine under test advances the game itself, right after its result on this
            // board and square was compared with the plain flipper.
            ApplyMove(side, board.data(), moves[pick]);
            side = -side;
        }
    }
    // Guards against games that end too early to test much: 150 games must average more than 33
    // positions. A mismatch that stops the loop early can make this fail as well, so look at the
    // first failure.
    EXPECT_GT(positions, 5000);
}

// Boards with every square drawn at random reach configurations that games rarely do:
// long runs against every edge, full lines, discs crowding the corners.
TEST(ApplyMoveTest, EveryFormMatchesTheReferencesOnArbitraryBoards) {
    std::mt19937 rng(77);
    constexpr int32_t BOARDS = 4000;
    for (int32_t n = 0; n < BOARDS && !HasFailure(); ++n) {
        // Vary the density of empty squares from nearly full to nearly empty.
        const int32_t emptyPercent = 2 + n % 60;
        std::uniform_int_distribution<int32_t> percent(0, 99);
        BoardArray board{};
        for (int8_t& cell : board) {
            // The first draw decides whether the square is empty; only an occupied one takes a
            // second draw, which gives either colour an even chance.
            cell = percent(rng) < emptyPercent ? 0 : (percent(rng) < 50 ? 1 : -1);
        }
        CompareOnEveryEmptySquare(board, 1);
        CompareOnEveryEmptySquare(board, -1);
    }
}

// Every ray from every square: opponent runs of every length, ended by an own disc, an empty
// square or the edge of the board, on an empty background (where the count is known) and on
// random backgrounds (where the plain flipper decides).
TEST(ApplyMoveTest, EveryRunOnEveryRay) {
    enum class RunEnd { OWN, EMPTY, EDGE };
    // Steps as {row, column}; the eight entries are the eight neighbours of a square.
    constexpr int32_t DIRECTIONS[8][2] = {{-1, 1}, {0, 1},  {1, 1},  {-1, -1},
                                          {0, -1}, {1, -1}, {-1, 0}, {1, 0}};
    constexpr int32_t BACKGROUNDS = 6;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int32_t> cellValue(-1, 1);
    for (Side side : {1, -1}) {
        for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
            const int32_t row = square / BOARD_WIDTH;
            const int32_t column = square % BOARD_WIDTH;
            for (const auto& direction : DIRECTIONS) {
                std::vector<int32_t> ray;
                // Collects the squares outward from the played one, which is left out. From square
                // 18 (row 2, column 2) in direction {-1, 1} the ray is 11, 4. From a corner
                // looking outward it is empty, and the loop over runs does nothing.
                for (int32_t r = row + direction[0], c = column + direction[1];
                     r >= 0 && r < BOARD_WIDTH && c >= 0 && c < BOARD_WIDTH;
                     r += direction[0], c += direction[1]) {
                    ray.push_back(r * BOARD_WIDTH + c);
                }
                for (int32_t run = 1; run <= static_cast<int32_t>(ray.size()); ++run) {
                    for (RunEnd end : {RunEnd::OWN, RunEnd::EMPTY, RunEnd::EDGE}) {
                        // A run as long as the ray can end only at the edge, and a shorter one
                        // only on an own disc or an empty square. A ray of two squares thus gives
                        // run 1 with OWN and EMPTY and run 2 with EDGE. This also keeps ray[run]
                        // below within the vector.
                        if ((end == RunEnd::EDGE) != (run == static_cast<int32_t>(ray.size()))) {
                            continue;
                        }
                        for (int32_t background = 0; background <= BACKGROUNDS; ++background) {
                            BoardArray board{};
                            if (background > 0) {
                                for (int8_t& cell : board) {
                                    cell = static_cast<int8_t>(cellValue(rng));
                                }
                            }
                            // The played square, the run and its end are written after the
                            // background, so random cells cannot disturb the ray being tested.
                            board[square] = 0;
                            for (int32_t k = 0; k < run; ++k) {
                                board[ray[k]] = static_cast<int8_t>(-side);
                            }
                            if (end != RunEnd::EDGE) {
                                board[ray[run]] =
                                    end == RunEnd::OWN ? static_cast<int8_t>(side) : int8_t{0};
                            }
                            CheckEveryForm(board, side, square);
                            if (HasFailure()) return;
                            BoardArray actual = board;
                            const int32_t flips = ApplyMove(side, actual.data(), square);
                            // On an empty background no other direction can capture, so the count
                            // is known without any reference: the whole run when an own disc
                            // closes it, otherwise 0. This would catch a mistake that the plain
                            // flipper shared with the other forms.
                            if (background == 0) {
                                ASSERT_EQ(flips, end == RunEnd::OWN ? run : 0)
                                    << "square " << square << " run " << run;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Draws a board from eight rows separated by spaces: 's' is a disc of the side to move, 'o'
// one of its opponent, '.' an empty square.
BoardArray FromRows(const char* rows, Side side) {
    BoardArray board{};
    const std::string text = rows;
    // Eight rows of eight and seven separators make 71 characters. The function returns a board,
    // so the ASSERT macros, which return nothing, cannot be used; it records a failure and returns
    // an empty board before any index could run past the text.
    if (text.size() != 8 * 9 - 1) {
        ADD_FAILURE() << "a board is eight rows of eight: " << rows;
        return board;
    }
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        // Each row takes nine characters with its separator: square 13 is row 1, column 5, and is
        // read from position 9 * 1 + 5 = 14.
        const char c = text[9 * (square / 8) + square % 8];
        EXPECT_TRUE(c == 's' || c == 'o' || c == '.') << rows;
        board[square] = static_cast<int8_t>(c == 's' ? side : c == 'o' ? -side : 0);
    }
    return board;
}

// One move with its outcome, drawn from the mover's point of view so that the same case serves
// both sides. `flips` leaves out the disc placed: the first case has 6 flips though 7 squares
// change. `name` also becomes part of the test's name.
struct MoveCase {
    const char* name;
    const char* before;
    int32_t square;
    int32_t flips;
    const char* after;  // nullptr when the move is illegal and the board stays as it was
};

// clang-format off
const MoveCase MOVE_CASES[] = {
    {"corner captures the whole top edge",
     ".oooooos ........ ........ ........ ........ ........ ........ ........", 0, 6,
     "ssssssss ........ ........ ........ ........ ........ ........ ........"},
    {"a run that reaches the far corner is not captured",
     ".ooooooo ........ ........ ........ ........ ........ ........ ........", 0, 0,
     nullptr},
    {"no capture wraps from column 5 into the next row",
     "........ ......oo s....... ........ ........ ........ ........ ........", 13, 0,
     nullptr},
    {"column 6 never looks right",
     "........ .......o s....... ........ ........ ........ ........ ........", 14, 0,
     nullptr},
    {"column 6 never looks up-right",
     "........ s......o ........ ........ ........ ........ ........ ........", 22, 0,
     nullptr},
    {"column 1 never looks left",
     "........ .......s o....... ........ ........ ........ ........ ........", 17, 0,
     nullptr},
    {"column 0 never looks down-left",
     "........ .......o ......s. ........ ........ ........ ........ ........", 8, 0,
     nullptr},
    {"up column 0 into the corner",
     "s....... o....... o....... o....... o....... ........ ........ ........", 40, 4,
     "s....... s....... s....... s....... s....... s....... ........ ........"},
    {"up column 0 with an opponent corner captures nothing",
     "o....... o....... o....... o....... o....... ........ ........ ........", 40, 0,
     nullptr},
    {"corner to corner along the long diagonal",
     "........ .o...... ..o..... ...o.... ....o... .....o.. ......o. .......s", 0, 6,
     "s....... .s...... ..s..... ...s.... ....s... .....s.. ......s. .......s"},
    {"down a column to the bottom edge",
     "........ ...o.... ...o.... ...o.... ...o.... ...o.... ...o.... ...s....", 3, 6,
     "...s.... ...s.... ...s.... ...s.... ...s.... ...s.... ...s.... ...s...."},
    {"down a column whose run reaches the bottom edge",
     "........ ...o.... ...o.... ...o.... ...o.... ...o.... ...o.... ...o....", 3, 0,
     nullptr},
    {"an own disc next to the square captures nothing",
     "........ ........ ........ ....so.. ........ ........ ........ ........", 27, 0,
     nullptr},
    {"several directions add their runs; a run ending on an empty square stays",
     "........ .s.s.s.. ..ooo... soo.ooos ..ooo... .s.o.o.. ...s.... ........", 27, 11,
     "........ .s.s.s.. ..sss... ssssssss ..sso... .s.s.o.. ...s.... ........"},
};
// clang-format on

class ApplyMoveCaseTest : public ::testing::TestWithParam<MoveCase> {};

// The last case adds up from square 27 as follows: up 1, up-left 1, up-right 1, left 2, right 3,
// down 2 and down-left 1, in all 11. The two discs down-right end on an empty square and stay.
TEST_P(ApplyMoveCaseTest, FlipsExactlyTheCapturedRuns) {
    const MoveCase& c = GetParam();
    for (Side side : {1, -1}) {
        const BoardArray before = FromRows(c.before, side);
        const BoardArray after = c.after == nullptr ? before : FromRows(c.after, side);
        ASSERT_EQ(before[c.square], 0) << "the move's square must be empty";
        BoardArray board = before;
        EXPECT_EQ(ApplyMove(side, board.data(), c.square), c.flips) << "side " << side;
        EXPECT_EQ(board, after) << "side " << side << "\n" << Show(board);
    }
}

// GoogleTest wants parameter names of letters and digits, distinct within the suite, so spaces and
// punctuation are dropped. Two cases whose names differ only in those would collide.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ApplyMoveCaseTest, ::testing::ValuesIn(MOVE_CASES),
                         [](const ::testing::TestParamInfo<MoveCase>& caseInfo) {
                             std::string name;
                             for (const char* p = caseInfo.param.name; *p != 0; ++p) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

TEST(ApplyMoveTest, InitialPositionHasFourOneDiscCapturesPerSide) {
    struct Opening {
        Side side;
        std::vector<int32_t> legal;
    };
    // In the initial position side 1 holds 28 and 35 and side -1 holds 27 and 36. Side 1 can play
    // 26, for example, because 27 is an opponent disc with 28 behind it.
    const Opening openings[] = {{1, {19, 26, 37, 44}}, {-1, {20, 29, 34, 43}}};
    for (const Opening& opening : openings) {
        const BoardArray initial = testing::InitialBoard();
        std::vector<int32_t> legal;
        for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
            if (initial[square] != 0) continue;
            // A fresh copy for each square, so that a capture found on one does not change the
            // position the next is tried on.
            BoardArray board = initial;
            const int32_t flips = ApplyMove(opening.side, board.data(), square);
            if (flips == 0) {
                EXPECT_EQ(board, initial) << "square " << square;
                continue;
            }
            EXPECT_EQ(flips, 1) << "side " << opening.side << " square " << square;
            legal.push_back(square);
        }
        // Squares are collected in rising order, as in the lists above, so one comparison catches
        // both a missing move and an extra one.
        EXPECT_EQ(legal, opening.legal) << "side " << opening.side;
    }
}

}  // namespace
}  // namespace orvane
