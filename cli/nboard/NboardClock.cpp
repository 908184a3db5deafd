/*
 * Turns the text of a game's clock into seconds, and that clock into a time limit for one move.
 * ParseGameClock cuts the text at slashes and has ParseDuration read each part; one bad part
 * rejects the whole clock. MoveBudgetSeconds then works out the side's time left and hands it to
 * the three-argument overload.
 */
#include "cli/nboard/NboardClock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "cli/formats/Text.h"
#include "cli/session/MoveBudget.h"

namespace orvane::cli {
namespace {

constexpr int32_t SECONDS_PER_MINUTE = 60;
constexpr size_t MOST_CLOCK_FIELDS = 3;  // hours:minutes:seconds
constexpr size_t MOST_CLOCK_PARTS = 3;   // main time/increment/extension

// "[[h:]m:]s" with an optional fraction of a second; nullopt for anything else.
std::optional<double> ParseDuration(std::string_view text) {
    double total = 0.0;
    size_t fields = 0;
    while (true) {
        const size_t colon = text.find(':');
        const std::string_view field = text.substr(0, colon);
        // from_chars would also take a minus sign, "inf" or "nan"; asking for a digit first keeps
        // these out.
        if (field.empty() || !std::isdigit(static_cast<unsigned char>(field.front()))) {
            return std::nullopt;
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value,
                                                  std::chars_format::fixed);
        if (end != field.data() + field.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            return std::nullopt;
        }
        // Digits beyond any number: a long time still.
        if (error == std::errc::result_out_of_range) value = CLOCK_SECONDS_MOST;
        // Each further field shifts the earlier ones up by 60: "1:30:00" goes 1, 90, 5400. Capping
        // at each step keeps the total finite.
        total = std::min(total * SECONDS_PER_MINUTE + value, CLOCK_SECONDS_MOST);
        if (++fields > MOST_CLOCK_FIELDS) return std::nullopt;
        if (colon == std::string_view::npos) return total;
        text.remove_prefix(colon + 1);
    }
}

}  // namespace

ReadClock ParseGameClock(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return {};
    // Main time, increment, extension: each without its ",flag"; the last two may be empty.
    std::optional<double> parts[MOST_CLOCK_PARTS] = {std::nullopt, 0.0, 0.0};
    for (size_t part = 0; part < MOST_CLOCK_PARTS; ++part) {
        const size_t slash = text.find('/');
        // A missing slash or comma is npos, the largest size_t, so min picks whichever comes
        // first, or the whole text.
        const std::string_view field = Trim(text.substr(0, std::min(slash, text.find(','))));
        if (part == 0 || !field.empty()) parts[part] = ParseDuration(field);
        if (!parts[part]) return {std::nullopt, false};
        if (slash == std::string_view::npos) break;
        // A slash after the third part means a fourth, which no clock has.
        if (part + 1 == MOST_CLOCK_PARTS) return {std::nullopt, false};
        text.remove_prefix(slash + 1);
    }
    // "0/0/2:00" is untimed too: the extension must parse but counts for nothing.
    if (*parts[0] <= 0.0 && *parts[1] <= 0.0) return {};
    return {GameClock{*parts[0], *parts[1]}, true};
}

double MoveBudgetSeconds(const GameClock& clock, double usedSeconds, int32_t movesMade,
                         int32_t empties) {
    // With "5:00/10", three moves made and 100 seconds used, 300 + 30 - 100 leaves 230.
    const double budget =
        MoveBudgetSeconds(clock.mainSeconds + clock.incrementSeconds * movesMade - usedSeconds,
                          clock.incrementSeconds, empties);
    return std::min(budget, CLOCK_SECONDS_MOST);
}

}  // namespace orvane::cli
