/*
 * Reads and writes one Othello game as GGF text, a run of NAME[value] properties between "(;" and
 * ";)". ParseGgf moves one cursor through the text: ReadProperty takes a property and its escapes
 * apart, then TakeProperty checks it or stores it in the game, using ParseRecordedMove for moves.
 * The first failure ends the reading with a message. WriteGgf goes the other way, escaping header
 * values so that ReadProperty gets them back. TextAfterGame relies on the length ParseGgf stored,
 * so it needs the same text.
 */
#include "cli/formats/Ggf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

// A property as messages show it: its name and value, each cut to a short excerpt.
std::string Shown(std::string_view name, std::string_view value = {}) {
    // The limit is for the name and the value separately, and "..." comes on top of it.
    constexpr size_t SHOWN = 40;
    const auto cut = [](std::string_view text) {
        return text.size() > SHOWN ? Cat(text.substr(0, SHOWN), "...") : std::string(text);
    };
    return value.empty() ? cut(name) : Cat(cut(name), "[", cut(value), "]");
}

std::string At(size_t offset) {
    // Offsets count from 0 inside the code and from 1 in messages.
    return "at character " + std::to_string(offset + 1);
}

// "8 <squares> <side>", the squares possibly split into rows by white space.
Parsed<Position> ParseBoardProperty(std::string_view value) {
    value = Trim(value);
    // The 8 must stand alone, so "88" or "8r" is refused here. A bare "8" passes and fails at the
    // count below, with 0 characters.
    if (value.empty() || value.front() != '8' || (value.size() > 1 && !IsSpace(value[1]))) {
        return Parsed<Position>::Fail(Cat("BO[", value.substr(0, 12), "] is not an 8 x 8 board"));
    }
    std::string compact;
    for (const char c : value.substr(1)) {
        if (!IsSpace(c)) compact += c;
    }
    // 64 squares and one character for the side to move, counted with all white space gone, so how
    // the rows were split makes no difference.
    if (compact.size() != 65) {
        return Parsed<Position>::Fail("BO holds " + std::to_string(compact.size()) +
                                      " characters; 64 squares and the side to move are needed");
    }
    // ParsePosition is given the squares, a space and the side; the side sits at index 64, so the
    // space goes in just before it.
    compact.insert(compact.begin() + 64, ' ');
    Parsed<Position> position = ParsePosition(compact);
    if (!position.ok()) return Parsed<Position>::Fail("BO: " + position.error());
    return position;
}

// A property value with ']' and '\\' escaped, as the reader takes them back.
std::string Escaped(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // "a]b" becomes "a\]b"; left bare, the ']' would end the value early when read back.
        if (c == ']' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Up to two decimals, without trailing zeros: 1.5, -3, 0.25; a number of any size is
// written in full (the largest double has 309 digits).
std::string Decimal(double value) {
    // Room for a sign, 309 digits, the point and two decimals, 313 in all.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string out = error == std::errc() ? std::string(text, end) : "0";
    // Two decimals are always written, so the zeros stop at the point and those of the whole
    // number stay: 100 goes from "100.00" to "100." to "100".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A small negative such as -0.001 rounds to "-0.00" and would end up as "-0".
    return out == "-0" ? "0" : out;
}

bool IsOthello(std::string_view kind) {
    kind = Trim(kind);
    constexpr std::string_view OTHELLO = "othello";
    if (kind.size() != OTHELLO.size()) return false;
    for (size_t i = 0; i < kind.size(); ++i) {
        // The cast matters: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        if (std::tolower(static_cast<unsigned char>(kind[i])) != OTHELLO[i]) return false;
    }
    return true;
}

// Whether a number that does not read is a decimal of more digits than any number holds
// (beyond 10^308), rather than no number at all.
bool TooLarge(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The end test makes the whole text count: 400 digits followed by an "x" are no number, not
    // one that is too large.
    return error == std::errc::result_out_of_range && end == text.data() + text.size();
}

// A type such as "8", "8r" or "s8": its board size, where it gives one, is 8.
bool OnEightByEight(std::string_view type) {
    // All digits are joined before the comparison: "s8r" gives "8" and passes, "10" is refused,
    // and a type with no digit passes because it names no size.
    std::string digits;
    for (const char c : Trim(type)) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    return digits.empty() || digits == "8";
}

}  // namespace

std::string WriteGgf(const GgfGame& game, const GgfHeader& header) {
    std::string out = "(;GM[Othello]";
    const auto property = [&out](const char* name, const std::string& value) {
        // An empty header field is left out altogether rather than written as an empty property.
        if (!value.empty()) out += Cat(name, "[", Escaped(value), "]");
    };
    property("PC", header.place);
    property("DT", header.date);
    property("PB", header.black);
    property("PW", header.white);
    if (header.result) property("RE", Decimal(*header.result));
    out += "TY[8]BO[8";
    const std::string squares = PositionText(game.start);
    for (size_t row = 0; row < 8; ++row) {
        out += ' ';
        for (size_t column = 0; column < 8; ++column) {
            const char c = squares[row * 8 + column];
            // GGF marks black discs with '*', where the position text has 'X'.
            out += c == 'X' ? '*' : c;
        }
    }
    out += game.start.side == BLACK ? " *]" : " O]";
    for (const GgfMove& move : game.moves) {
        out += move.side == BLACK ? "B[" : "W[";
        out += move.recorded.move == PASS ? "PA" : SquareName(move.recorded.move);
        // The figures are told apart by their place: evaluation 1.5 and 3 seconds give "/1.5/3",
        // and a time alone gives "//3", with the evaluation's place left empty, as
        // ParseRecordedMove expects.
        if (move.recorded.eval || move.recorded.seconds) {
            out += '/';
            if (move.recorded.eval) out += Decimal(*move.recorded.eval);
            if (move.recorded.seconds) {
                out += '/';
                out += Decimal(*move.recorded.seconds);
            }
        }
        out += ']';
    }
    return out + ";)";
}

std::optional<double> ParseDecimal(std::string_view text) {
    // from_chars does not accept a leading '+', so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Lets through digits, points and minus signs alone; from_chars by itself would also read
    // "inf", "nan" and exponents such as "1e5".
    for (const char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses text that is a number only at its start, such as "1.5.2" or "1-2".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits a move at its slashes: "d3/1.5/12" is the move d3 with evaluation 1.5 and 12 seconds.
// Both figures are optional and stay unset when empty, so "d3//12" has a time and no evaluation;
// one that is there but unreadable fails the whole move.
Parsed<RecordedMove> ParseRecordedMove(std::string_view text) {
    text = Trim(text);
    RecordedMove recorded{PASS, std::nullopt, std::nullopt};
    const size_t firstSlash = text.find('/');
    const Parsed<int32_t> move = ParseMove(Trim(text.substr(0, firstSlash)), true);
    if (!move.ok()) return Parsed<RecordedMove>::Fail(move.error());
    recorded.move = move.value();
    if (firstSlash == std::string_view::npos) return Parsed<RecordedMove>::Ok(recorded);

    std::string_view rest = text.substr(firstSlash + 1);
    const size_t secondSlash = rest.find('/');
    const std::string_view evalText = Trim(rest.substr(0, secondSlash));
    const std::string_view timeText = secondSlash == std::string_view::npos
                                          ? std::string_view()
                                          : Trim(rest.substr(secondSlash + 1));
    // The split was made at the first two slashes, so a third can show up nowhere but in the time.
    if (timeText.find('/') != std::string_view::npos) {
        return Parsed<RecordedMove>::Fail(Cat(Quoted(text), " has more than two '/'"));
    }
    if (!evalText.empty()) {
        recorded.eval = ParseDecimal(evalText);
        if (!recorded.eval) {
            return Parsed<RecordedMove>::Fail(
                Cat("evaluation ", Quoted(evalText),
                    TooLarge(evalText) ? " is too large a number" : " is not a number"));
        }
    }
    if (!timeText.empty()) {
        recorded.seconds = ParseDecimal(timeText);
        if (!recorded.seconds || *recorded.seconds < 0) {
            return Parsed<RecordedMove>::Fail(Cat(
                "time ", Quoted(timeText),
                TooLarge(timeText) ? " is too large a number" : " is not a number", " of seconds"));
        }
    }
    return Parsed<RecordedMove>::Ok(recorded);
}

namespace {

// One property of a game: its name in capitals and its value with the escapes taken out;
// `valueAt` is where the value begins in the text.
struct Property {
    std::string name;
    std::string value;
    size_t valueAt = 0;
};

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// Reads the property at `at` (a name and one bracketed value) and moves `at` past it.
Parsed<Property> ReadProperty(std::string_view text, size_t& at) {
    const size_t nameStart = at;
    // Stops at the first character that is no letter, so white space between the name and its '['
    // is refused by the test below.
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == nameStart) return Parsed<Property>::Fail("a property name is expected " + At(at));
    Property property;
    property.name = text.substr(nameStart, at - nameStart);
    // Names are compared in capitals later, so "bo[..]" is read as BO.
    for (char& c : property.name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (at >= text.size() || text[at] != '[') {
        return Parsed<Property>::Fail("property " + Shown(property.name) + " has no '[' " + At(at));
    }
    // Points just past the '['; the message for a missing ']' takes one off to name the bracket
    // itself.
    property.valueAt = ++at;
    while (at < text.size() && text[at] != ']') {
        // Skips the backslash so that the next character is taken as it is: "\]" adds a ']'
        // without ending the value, and "\\" adds one backslash. The size test keeps `at` inside
        // the text when a backslash comes last.
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        property.value += text[at++];
    }
    if (at >= text.size()) {
        return Parsed<Property>::Fail("property " + Shown(property.name) + " opened " +
                                      At(property.valueAt - 1) + " has no ']'");
    }
    ++at;
    return Parsed<Property>::Ok(std::move(property));
}

// Takes what `property` says into `game`: the start position, a move, the clock, or a
// refusal of a game of another kind or size. Other properties say nothing the engine uses.
std::optional<std::string> TakeProperty(const Property& property, GgfGame& game, bool& haveBoard) {
    const std::string& name = property.name;
    const std::string& value = property.value;
    const std::string at = At(property.valueAt);
    if (name == "BO") {
        Parsed<Position> board = ParseBoardProperty(value);
        if (!board.ok()) return board.error() + " " + at;
        // The moves belong to the start position, so it must be set once and before the first of
        // them.
        if (haveBoard || !game.moves.empty()) return "a second BO or a BO after the moves " + at;
        game.start = board.value();
        haveBoard = true;
    } else if (name == "B" || name == "W") {
        const Parsed<RecordedMove> move = ParseRecordedMove(value);
        if (!move.ok()) return "move " + Shown(name, value) + " " + at + ": " + move.error();
        game.moves.push_back({name == "B" ? BLACK : WHITE, move.value()});
    } else if (name == "TI") {
        // Kept as text, unchecked; a later TI replaces an earlier one.
        game.clock = value;
    } else if (name == "GM" && !IsOthello(value)) {
        return Shown(name, value) + " is not a game of Othello " + at;
    } else if (name == "TY" && !OnEightByEight(value)) {
        return Shown(name, value) + " is not a game on 8 x 8 squares, the engine's board " + at;
    }
    return std::nullopt;
}

}  // namespace

Parsed<GgfGame> ParseGgf(std::string_view text) {
    size_t at = SkipSpace(text, 0);
    // substr throws when its start lies past the end; SkipSpace stops at the text's size at the
    // latest, where substr gives an empty view and the test fails as it should.
    if (text.substr(at, 2) != "(;") {
        return Parsed<GgfGame>::Fail("a game must begin with '(;' " + At(at));
    }
    at += 2;
    GgfGame game;
    bool haveBoard = false;
    while (true) {
        at = SkipSpace(text, at);
        if (at >= text.size()) return Parsed<GgfGame>::Fail("the game does not end with ';)'");
        // Tested before a property is read, because ReadProperty would refuse the ';' as no name.
        // A ";)" inside a value is no end: ReadProperty has already passed over it.
        if (text.substr(at, 2) == ";)") break;
        const Parsed<Property> property = ReadProperty(text, at);
        if (!property.ok()) return Parsed<GgfGame>::Fail(property.error());
        if (const auto refused = TakeProperty(property.value(), game, haveBoard)) {
            return Parsed<GgfGame>::Fail(*refused);
        }
    }
    // Checked at the end, as the BO may follow other properties; moves without a start position
    // would mean nothing.
    if (!haveBoard) return Parsed<GgfGame>::Fail("the game has no BO[..] start position");
    // Counted from the beginning of the text, leading white space included, and past the ";)".
    game.length = at + 2;
    return Parsed<GgfGame>::Ok(std::move(game));
}

std::optional<std::string> TextAfterGame(const GgfGame& game, std::string_view text) {
    // The cap avoids the exception substr throws if the text is shorter than the game's length.
    const std::string_view after = text.substr(std::min(game.length, text.size()));
    const size_t first = after.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    // With a length of 20 and two blanks after the game, the next character is at offset 22 and is
    // named as character 23.
    return Cat("more follows the game at character ", std::to_string(game.length + first + 1));
}

}  // namespace orvane::cli
