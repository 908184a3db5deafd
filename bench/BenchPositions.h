#pragma once

// Positions for the micro-benchmarks: every position of a few games of random legal play from
// the initial position, so that openings, midgames and endgames all appear in the proportion a
// game has them. The generator is written out here rather than taken from <random>, whose
// distributions differ between standard libraries: the same positions on every platform keep
// the benchmarks' checksums comparable.

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"

namespace orvane::bench {

struct BenchPosition {
    alignas(64) int8_t board[BOARD_SQUARES];
    Side side;  // the side to move, which has at least one legal move
};

// SplitMix64: a small, well-mixed generator that any platform computes bit for bit alike.
class BenchRandom {
  public:
    explicit BenchRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

  private:
    uint64_t state_;
};

inline int32_t LegalMovesOf(const int8_t* board, Side side, int32_t* moves) {
    int32_t count = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0) continue;
        int8_t copy[BOARD_SQUARES];
        std::memcpy(copy, board, BOARD_SQUARES);
        if (ApplyMove(side, copy, square) > 0) moves[count++] = square;
    }
    return count;
}

// Every position with a move to play from `games` random games; the same arguments give the
// same positions.
inline std::vector<BenchPosition> MakeBenchPositions(int32_t games, uint64_t seed) {
    BenchRandom random(seed);
    std::vector<BenchPosition> positions;
    for (int32_t game = 0; game < games; ++game) {
        BenchPosition position{};
        SetInitialPosition(position.board);
        position.side = 1;
        int32_t moves[BOARD_SQUARES];
        for (;;) {
            int32_t count = LegalMovesOf(position.board, position.side, moves);
            if (count == 0) {
                position.side = -position.side;  // a pass, or the end of the game
                count = LegalMovesOf(position.board, position.side, moves);
                if (count == 0) break;
            }
            positions.push_back(position);
            const int32_t square = moves[random.Next() % static_cast<uint64_t>(count)];
            ApplyMove(position.side, position.board, square);
            position.side = -position.side;
        }
    }
    return positions;
}

}  // namespace orvane::bench
