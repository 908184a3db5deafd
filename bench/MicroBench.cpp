// Micro-benchmarks of the innermost operations of the search: ApplyMove on every empty square,
// Evaluate, and the start-up build of the pattern tables. Each benchmark reports a checksum of
// what it computed, so that a change of behaviour shows beside a change of speed: as a counter
// (exact in the JSON and CSV output) and in the row's label (exact on the console, where
// counters are rounded).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchPositions.h"
#include "board/ApplyMove.h"
#include "board/Board.h"
#include "eval/Evaluate.h"
#include "eval/PatternTables.h"

namespace orvane::bench {
namespace {

constexpr int32_t BENCH_GAMES = 32;
constexpr uint64_t BENCH_SEED = 20260101;

const std::vector<BenchPosition>& Positions() {
    static const std::vector<BenchPosition> positions = MakeBenchPositions(BENCH_GAMES, BENCH_SEED);
    return positions;
}

// Time per call, printed in seconds with a unit prefix (e.g. "4.2ns").
benchmark::Counter PerCall(int64_t calls) {
    return benchmark::Counter(static_cast<double>(calls),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The side to move plays every empty square of every position, as a search node tries its
// moves. A legal move changes the working board, which is then restored from the position;
// an illegal one leaves it as it was.
void BM_ApplyMove(benchmark::State& state) {
    const std::vector<BenchPosition>& positions = Positions();
    int64_t calls = 0;
    int64_t flips = 0;
    for (auto _ : state) {
        calls = 0;
        flips = 0;
        for (const BenchPosition& position : positions) {
            alignas(64) int8_t work[BOARD_SQUARES];
            std::memcpy(work, position.board, BOARD_SQUARES);
            for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
                if (position.board[square] != 0) continue;
                const int32_t flipped = ApplyMove(position.side, work, square);
                ++calls;
                flips += flipped;
                if (flipped > 0) std::memcpy(work, position.board, BOARD_SQUARES);
            }
        }
        benchmark::DoNotOptimize(flips);
    }
    state.counters["per_call"] = PerCall(calls * state.iterations());
    state.counters["flips"] = static_cast<double>(flips);
    state.SetLabel(std::to_string(positions.size()) + " positions, " + std::to_string(calls) +
                   " calls, flips " + std::to_string(flips));
}
BENCHMARK(BM_ApplyMove);

void BM_Evaluate(benchmark::State& state) {
    BuildPatternTables();
    const std::vector<BenchPosition>& positions = Positions();
    int64_t sum = 0;
    int64_t magnitude = 0;
    for (auto _ : state) {
        sum = 0;
        magnitude = 0;
        for (const BenchPosition& position : positions) {
            const int32_t value = Evaluate(position.board, position.side);
            sum += value;
            magnitude += value < 0 ? -value : value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_call"] =
        PerCall(static_cast<int64_t>(positions.size()) * state.iterations());
    state.counters["eval_sum"] = static_cast<double>(sum);
    state.SetLabel(std::to_string(positions.size()) + " positions, eval sum " +
                   std::to_string(sum) + ", abs sum " + std::to_string(magnitude));
}
BENCHMARK(BM_Evaluate);

// FNV-1a over the six tables: any changed entry changes it.
uint32_t TableChecksum() {
    uint32_t hash = 2166136261u;
    for (int8_t value : PatternTableBlock) {
        hash = (hash ^ static_cast<uint8_t>(value)) * 16777619u;
    }
    return hash;
}

void BM_BuildPatternTables(benchmark::State& state) {
    for (auto _ : state) {
        BuildPatternTables();
        benchmark::ClobberMemory();
    }
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", TableChecksum());
    state.SetLabel(std::string("table checksum ") + checksum);
}
BENCHMARK(BM_BuildPatternTables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane::bench
