#include "cli/batch/SolvedPosition.h"

#include <array>
#include <charconv>
#include <string_view>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

// A score is a disc difference, or for a wipe-out 64 plus the empty squares.
constexpr int32_t SCORE_BOUND = 128;
constexpr int32_t LOWEST_MOVE = -2;  // GAME_OVER_MOVE
constexpr uint32_t MILLISECONDS_BOUND = 1000000000;
constexpr size_t NOTE_LIMIT = 1000;

constexpr std::array<std::pair<Verdict, std::string_view>, 5> VERDICT_WORDS = {{
    {Verdict::Agrees, "agrees"},
    {Verdict::AgreesWhenWinnerTakesEmpties, "agrees-by-file-rule"},
    {Verdict::Differs, "differs"},
    {Verdict::Unpublished, "unpublished"},
    {Verdict::OutOfTime, "out-of-time"},
}};

template <typename Number>
bool ReadNumber(std::string_view word, Number low, Number high, Number& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return !word.empty() && error == std::errc() && end == last && value >= low && value <= high;
}

// The next word of `rest`, taken off it; words are separated by single spaces.
std::string_view NextWord(std::string_view& rest) {
    const size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return word;
}

}  // namespace

std::string SolvedPositionText(const SolvedPosition& solved) {
    std::string_view verdict = "differs";
    for (const auto& [value, word] : VERDICT_WORDS) {
        if (value == solved.verdict) verdict = word;
    }
    return Cat(verdict, " ", std::to_string(solved.score), " ", std::to_string(solved.move), " ",
               std::to_string(solved.nodes), " ", std::to_string(solved.elapsedMs), " ",
               solved.note.substr(0, NOTE_LIMIT));
}

std::optional<SolvedPosition> ParseSolvedPosition(const std::string& text) {
    std::string_view rest = text;
    SolvedPosition solved;
    const std::string_view verdict = NextWord(rest);
    bool known = false;
    for (const auto& [value, word] : VERDICT_WORDS) {
        if (word == verdict) {
            solved.verdict = value;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    if (!ReadNumber(NextWord(rest), -SCORE_BOUND, SCORE_BOUND, solved.score) ||
        !ReadNumber(NextWord(rest), LOWEST_MOVE, int32_t{63}, solved.move) ||
        !ReadNumber(NextWord(rest), uint64_t{0}, UINT64_MAX / 2, solved.nodes) ||
        !ReadNumber(NextWord(rest), uint32_t{0}, MILLISECONDS_BOUND, solved.elapsedMs)) {
        return std::nullopt;
    }
    if (rest.size() > NOTE_LIMIT) return std::nullopt;
    for (const char c : rest) {
        if (c < ' ' || c > '~') return std::nullopt;
    }
    solved.note = std::string(rest);
    return solved;
}

}  // namespace orvane::cli
