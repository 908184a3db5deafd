#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::cli {

// What `solve` makes of one position of a suite, wherever it was solved: in the program's
// own module or in a worker's, whose answer arrives as a line of text.
enum class Verdict {
    Agrees,
    AgreesWhenWinnerTakesEmpties,  // the file's own rule of counting explains the difference
    Differs,
    Unpublished,  // solved; the file gives no value to compare with
    OutOfTime,
    Lost,  // no result: the workers that had it ended (twice)
};

struct SolvedPosition {
    Verdict verdict = Verdict::Differs;
    int32_t score = 0;  // for the side to move; meaningless when out of time or lost
    int32_t move = 0;   // a square, PASS or GAME_OVER_MOVE
    uint64_t nodes = 0;
    uint32_t elapsedMs = 0;
    std::string note;  // why it agrees or differs where the columns do not tell
    std::vector<std::string> workerFailures;  // what happened to the workers that had it
};

// A worker's answer: "VERDICT SCORE MOVE NODES MILLISECONDS NOTE..." (the failures stay with
// the parent).
std::string SolvedPositionText(const SolvedPosition& solved);
// nullopt for anything that is not such a line with every figure in its range.
std::optional<SolvedPosition> ParseSolvedPosition(const std::string& text);

}  // namespace orvane::cli
