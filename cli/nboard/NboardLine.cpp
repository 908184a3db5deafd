#include "cli/nboard/NboardLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

using Result = Parsed<NboardCommand>;

// Splits off the first word of `text`, leaving the rest (trimmed) in `text`.
std::string_view NextWord(std::string_view& text) {
    text = Trim(text);
    size_t end = 0;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text = Trim(text.substr(end));
    return word;
}

// The whole of `text` as a Number, a '+' allowed in front: a whole number for an integer
// type; for double, one with a fraction or an exponent or both too ("0.5", "-2", "1e9").
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Digits with an optional sign in front, of any length.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The single integer argument of `word`, within [low, high].
Result IntegerCommand(NboardCommand command, std::string_view rest, int64_t low, int64_t high) {
    const bool unbounded = low == INT64_MIN && high == INT64_MAX;
    const std::string range =
        unbounded ? "a whole number"
        : high == INT64_MAX
            ? "a whole number from " + std::to_string(low) + " up"
            : "a number from " + std::to_string(low) + " to " + std::to_string(high);
    if (rest.empty()) return Result::Fail(command.word + ": no number given; it takes " + range);
    const std::optional<int64_t> value = ParseNumber<int64_t>(rest);
    if (!value && unbounded && IsWholeNumber(rest)) {
        // Digits too many for any 64-bit number: a whole number still, but not one read.
        return Result::Fail(command.word + ": " + Quoted(rest) + " is out of range (" +
                            std::to_string(INT64_MIN) + " to " + std::to_string(INT64_MAX) + ")");
    }
    if (!value || *value < low || *value > high) {
        return Result::Fail(command.word + ": " + Quoted(rest) + " is not " + range);
    }
    command.number = *value;
    return Result::Ok(std::move(command));
}

Result ContemptCommand(NboardCommand command, std::string_view rest) {
    if (rest.empty()) return Result::Fail(command.word + ": no number given");
    const std::optional<double> value = ParseNumber<double>(rest);
    if (!value) return Result::Fail(command.word + ": " + Quoted(rest) + " is not a number");
    // Also false for a NaN.
    if (!(std::fabs(*value) <= NBOARD_CONTEMPT_LIMIT)) {
        return Result::Fail(command.word + ": " + Quoted(rest) + " is out of range (-1e9 to 1e9)");
    }
    command.number = static_cast<int64_t>(*value);
    return Result::Ok(std::move(command));
}

Result NoArguments(NboardCommand command, std::string_view rest) {
    if (!rest.empty())
        return Result::Fail(command.word + " takes no argument, got " + Quoted(rest));
    return Result::Ok(std::move(command));
}

// Arguments, if any, say nothing the engine uses.
Result AnyArguments(NboardCommand command, std::string_view) {
    return Result::Ok(std::move(command));
}

Result VersionCommand(NboardCommand command, std::string_view rest) {
    return IntegerCommand(std::move(command), rest, NBOARD_VERSION_MIN, NBOARD_VERSION_MAX);
}

Result DepthCommand(NboardCommand command, std::string_view rest) {
    return IntegerCommand(std::move(command), rest, 1, NBOARD_DEPTH_MAX);
}

// More moves than the position has asks for all of them, as GUIs expect.
Result HintCommand(NboardCommand command, std::string_view rest) {
    Result hint = IntegerCommand(std::move(command), rest, 1, INT64_MAX);
    if (hint.ok()) hint.value().number = std::min(hint.value().number, NBOARD_HINT_MAX);
    return hint;
}

Result PingCommand(NboardCommand command, std::string_view rest) {
    return IntegerCommand(std::move(command), rest, INT64_MIN, INT64_MAX);
}

Result GameCommand(NboardCommand command, std::string_view rest) {
    Parsed<GgfGame> game = ParseGgf(rest);
    if (!game.ok()) return Result::Fail("set game: " + game.error());
    if (const auto after = TextAfterGame(game.value(), rest)) {
        return Result::Fail("set game: " + *after + "; a line holds one game");
    }
    command.game = std::move(game.value());
    return Result::Ok(std::move(command));
}

Result MoveCommand(NboardCommand command, std::string_view rest) {
    if (rest.empty()) return Result::Fail("move: no move given");
    const Parsed<RecordedMove> move = ParseRecordedMove(rest);
    if (!move.ok()) return Result::Fail("move: " + move.error());
    command.move = move.value();
    return Result::Ok(std::move(command));
}

// A word of the protocol: what it asks for and how the rest of its line is read.
struct LineForm {
    std::string_view word;
    NboardVerb verb;
    Result (*read)(NboardCommand command, std::string_view rest);
};

constexpr std::array SETTINGS = {
    LineForm{"depth", NboardVerb::SetDepth, DepthCommand},
    LineForm{"contempt", NboardVerb::SetContempt, ContemptCommand},
    LineForm{"game", NboardVerb::SetGame, GameCommand},
};

// The form of `word` among `forms` reads the rest of the line; a word of none is `unknown`.
template <size_t N>
Result ReadForm(const std::array<LineForm, N>& forms, NboardVerb unknown, NboardCommand command,
                std::string_view word, std::string_view rest) {
    for (const LineForm& form : forms) {
        if (form.word != word) continue;
        command.verb = form.verb;
        return form.read(std::move(command), rest);
    }
    command.verb = unknown;
    return Result::Ok(std::move(command));
}

Result SetCommand(NboardCommand command, std::string_view rest) {
    const std::string_view name = NextWord(rest);
    command.word = Cat("set ", name);
    if (name.empty()) return Result::Fail("set: no setting given (depth, game or contempt)");
    return ReadForm(SETTINGS, NboardVerb::SetUnknown, std::move(command), name, rest);
}

constexpr std::array COMMANDS = {
    LineForm{"nboard", NboardVerb::Nboard, VersionCommand},
    LineForm{"set", NboardVerb::SetUnknown, SetCommand},
    LineForm{"move", NboardVerb::Move, MoveCommand},
    LineForm{"hint", NboardVerb::Hint, HintCommand},
    LineForm{"ping", NboardVerb::Ping, PingCommand},
    LineForm{"go", NboardVerb::Go, NoArguments},
    LineForm{"learn", NboardVerb::Learn, AnyArguments},
    LineForm{"analyze", NboardVerb::Analyze, AnyArguments},
    LineForm{"quit", NboardVerb::Quit, AnyArguments},
};

}  // namespace

Result ParseNboardLine(std::string_view line) {
    std::string_view rest = line;
    NboardCommand command;
    const std::string_view word = NextWord(rest);
    command.word = std::string(word);
    if (word.empty()) return Result::Ok(std::move(command));
    return ReadForm(COMMANDS, NboardVerb::Unknown, std::move(command), word, rest);
}

bool InterruptsSearch(NboardVerb verb) {
    return verb != NboardVerb::Empty && verb != NboardVerb::Unknown &&
           verb != NboardVerb::SetUnknown;
}

}  // namespace orvane::cli
