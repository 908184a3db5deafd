/*
 * Reads one line of a test suite into a position and the scores claimed for it. The board and side
 * come off the front through ParsePositionPrefix, and what follows is cut at each ';' into fields,
 * sorted by whether they hold a colon. A blank or comment line succeeds with no entry, so a caller
 * has to check both the outcome and the optional inside it. A line with both a single score and
 * move scores is accepted only when the best of the moves equals the single one.
 */
#include "cli/formats/Obf.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

using Result = Parsed<std::optional<ObfEntry>>;

// Disc differences of a finished game lie strictly between these.
constexpr int32_t SCORE_LIMIT = 128;

// Digits with an optional sign in front, of any length.
bool IsSignedNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "+38", "-2" or "0".
std::optional<int32_t> ParseScore(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // At most three digits keep the value at 999 or less, so it can't overflow before the limit is
    // checked.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= SCORE_LIMIT) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> ObfEntry::BestScore() const {
    if (score) return score;
    if (moves.empty()) return std::nullopt;
    // Starts from a real score, not 0, since every move may lose: -4 and -10 give -4.
    int32_t best = moves.front().score;
    for (const ObfMoveScore& move : moves)
        best = std::max(best, move.score);
    return best;
}

Result ParseObfLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '%' || trimmed.front() == '#') {
        return Result::Ok(std::nullopt);
    }
    size_t consumed = 0;
    Parsed<Position> position = ParsePositionPrefix(trimmed, &consumed);
    if (!position.ok()) return Result::Fail(position.error());

    ObfEntry entry{position.value(), {}, std::nullopt};
    std::string_view rest = trimmed.substr(consumed);
    int32_t fieldNumber = 0;
    while (!Trim(rest).empty()) {
        // The last field may lack its ';': find then gives npos, the field takes all that is left
        // and `rest` becomes empty, which ends the loop.
        const size_t end = rest.find(';');
        const std::string_view field = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Empty fields, such as the one before a ';' right after the side to move, aren't
        // numbered.
        if (field.empty()) continue;
        ++fieldNumber;
        const std::string where =
            Cat("field ", std::to_string(fieldNumber), " (", Quoted(field), ")");
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            const std::optional<int32_t> score = ParseScore(field);
            // Tells a number out of range, such as "+200", from text that is no number.
            if (!score && IsSignedNumber(field)) {
                return Result::Fail(where + " is a score outside -127 to +127");
            }
            if (!score) return Result::Fail(where + " is not a move:score pair or a score");
            if (entry.score) return Result::Fail(where + " is a second single score");
            entry.score = score;
            continue;
        }
        const Parsed<int32_t> move = ParseMove(Trim(field.substr(0, colon)));
        if (!move.ok()) return Result::Fail(where + ": " + move.error());
        const std::optional<int32_t> score = ParseScore(Trim(field.substr(colon + 1)));
        if (!score) return Result::Fail(where + " has no score from -127 to +127");
        for (const ObfMoveScore& earlier : entry.moves) {
            if (earlier.move == move.value()) return Result::Fail(where + " repeats its move");
        }
        entry.moves.push_back({move.value(), *score});
    }
    if (entry.score && !entry.moves.empty()) {
        // Both forms given: they must agree, or the line says two things at once.
        ObfEntry movesOnly = entry;
        // BestScore prefers a single score when there is one, so the copy drops it to get the best
        // of the moves.
        movesOnly.score.reset();
        if (movesOnly.BestScore() != *entry.score) {
            return Result::Fail("the single score disagrees with the best move's score");
        }
    }
    return Result::Ok(std::move(entry));
}

}  // namespace orvane::cli
