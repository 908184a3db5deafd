/*
 * Checks the text parsers of the command line tool and the two ways of scoring a finished game.
 * Most tests walk a table of inputs, parse each one and look at the Parsed result: ok() tells
 * success from failure, value() holds what was read and error() the message. Rejected input is
 * mostly matched on a fragment of its message, so changing the wording of an error can break a
 * test here even when parsing is unchanged. The tests share only the starting position text, from
 * which the board-based inputs are cut, and need no particular order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/formats/Ggf.h"
#include "cli/formats/Obf.h"
#include "cli/formats/Position.h"
#include "cli/formats/Square.h"
#include "cli/nboard/NboardLine.h"

namespace orvane::cli {
namespace {

// 64 squares from a1 to h8, row by row, then a space and the side to move. Tests that need the
// board alone take substr(0, 64). The O at index 27 is d4, since 3 * 8 + 3 = 27.
const std::string INITIAL_TEXT =
    "---------------------------OX------XO--------------------------- X";

// Squares are numbered row * 8 + column, both counted from 0, so D3 is 2 * 8 + 3 = 19. Reading
// accepts either letter case, while writing gives lower case.
TEST(CliSquareNames, ReadAndWrite) {
    struct Case {
        std::string text;
        int32_t square;  // -2 for an error
    };
    const std::vector<Case> cases = {
        {"a1", 0},  {"h1", 7},  {"a8", 56}, {"h8", 63}, {"D3", 19},  {"e6", 44}, {"i1", -2},
        {"a9", -2}, {"a0", -2}, {"a", -2},  {"", -2},   {"a11", -2}, {"1a", -2},
    };
    for (const Case& c : cases) {
        const Parsed<int32_t> parsed = ParseSquareName(c.text);
        EXPECT_EQ(parsed.ok(), c.square != -2) << c.text;
        if (parsed.ok()) {
            EXPECT_EQ(parsed.value(), c.square) << c.text;
            // The expected name is the input with its letter lowered, so "D3" must come back as
            // "d3".
            EXPECT_EQ(SquareName(c.square),
                      std::string(1, static_cast<char>(std::tolower(c.text[0]))) + c.text[1]);
        } else {
            // The message must quote the rejected text, so that the user can see which word was
            // wrong.
            EXPECT_NE(parsed.error().find(c.text), std::string::npos) << parsed.error();
        }
    }
}

// A shortened "pass" counts only when the caller allows prefixes, but "pa" is a full spelling and
// is read either way. Using -2 as the error mark relies on PASS having a different value.
TEST(CliMoves, PassesAndPrefixes) {
    struct Case {
        std::string text;
        bool prefixes;
        int32_t move;  // -2 for an error
    };
    const std::vector<Case> cases = {
        {"PA", false, PASS},  {"pass", false, PASS}, {"Pass", false, PASS}, {"pa", false, PASS},
        {"p", false, -2},     {"pas", false, -2},    {"p", true, PASS},     {"pas", true, PASS},
        {"passes", true, -2}, {"", true, -2},        {"c4", true, 26},      {"px", true, -2},
    };
    for (const Case& c : cases) {
        const Parsed<int32_t> parsed = ParseMove(c.text, c.prefixes);
        EXPECT_EQ(parsed.ok(), c.move != -2) << c.text;
        if (parsed.ok()) {
            EXPECT_EQ(parsed.value(), c.move) << c.text;
        }
    }
    // Letter case carries the side: upper case for Black, lower case for White, for passes as well
    // as squares.
    EXPECT_EQ(MoveName(19, BLACK), "D3");
    EXPECT_EQ(MoveName(19, WHITE), "d3");
    EXPECT_EQ(MoveName(PASS, BLACK), "PA");
    EXPECT_EQ(MoveName(PASS, WHITE), "pa");
}

TEST(CliPositions, ReadsEveryNotation) {
    const Parsed<Position> initial = ParsePosition(INITIAL_TEXT);
    ASSERT_TRUE(initial.ok()) << initial.error();
    EXPECT_EQ(initial.value(), InitialPosition());
    EXPECT_EQ(PositionText(initial.value()), INITIAL_TEXT);

    // The other spellings of the same squares, and White to move.
    const Parsed<Position> other =
        ParsePosition("  ...........................0*......*o........................... o\n");
    ASSERT_TRUE(other.ok()) << other.error();
    EXPECT_EQ(other.value().board, InitialPosition().board);
    EXPECT_EQ(other.value().side, WHITE);
}

// Reported character positions count from 1: the Z placed at index 10 is named as character 11. An
// unprintable character is given by its byte value, as in "byte 1", because printing it would show
// nothing useful.
TEST(CliPositions, RejectsWithTheReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::string board = INITIAL_TEXT.substr(0, 64);
    const std::vector<Case> cases = {
        {"", "0 squares"},
        {board.substr(0, 60) + " X", "60 squares"},
        {board + "- X", "more than 64"},
        {board.substr(0, 10) + "Z" + board.substr(11) + " X", "character 11 ('Z')"},
        {board, "no side to move"},
        {board + " Q", "side to move 'Q'"},
        {board + " X extra", "unexpected 'e'"},
        {board + " XO", "followed by 'O'"},
        {board.substr(0, 5) + '\x01' + board.substr(6) + " X", "character 6 (byte 1)"},
    };
    for (const Case& c : cases) {
        const Parsed<Position> parsed = ParsePosition(c.text);
        // ASSERT ends the test at the first text that is wrongly accepted, so error() is never
        // asked of a successful result.
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error().find(c.reason), std::string::npos)
            << "'" << c.text << "' gave: " << parsed.error();
    }
}

// A line has three possible outcomes: an error, success with an entry, or success without one.
// Callers must therefore check has_value() after ok().
TEST(CliObfLines, ReadsMovesAndScores) {
    const std::string board = INITIAL_TEXT.substr(0, 64);
    const auto moves = ParseObfLine(board + " X; D3:+2; c4:0; F5:-4;");
    ASSERT_TRUE(moves.ok()) << moves.error();
    ASSERT_TRUE(moves.value().has_value());
    const ObfEntry& entry = *moves.value();
    ASSERT_EQ(entry.moves.size(), 3u);
    EXPECT_EQ(entry.moves[1].move, 26);
    EXPECT_EQ(entry.moves[2].score, -4);
    // With scored moves the best score is their maximum, here the largest of +2, 0 and -4.
    EXPECT_EQ(entry.BestScore(), 2);

    // A lone score with no move in front of it is the value of the position itself, and
    // BestScore() returns it directly.
    const auto single = ParseObfLine(board + " O;+18;");
    ASSERT_TRUE(single.ok()) << single.error();
    EXPECT_EQ(single.value()->BestScore(), 18);
    EXPECT_EQ(single.value()->position.side, WHITE);

    // A position without a published value is an entry all the same.
    for (const std::string rest : {" X", " X;", " X ; ;"}) {
        const auto bare = ParseObfLine(board + rest);
        ASSERT_TRUE(bare.ok()) << rest << ": " << bare.error();
        ASSERT_TRUE(bare.value().has_value()) << rest;
        EXPECT_FALSE(bare.value()->BestScore().has_value()) << rest;
    }

    // Blank lines and comments starting with % or # are not failures; they succeed but hold no
    // entry, so a reader can skip them and go on.
    for (const std::string blank : {"", "   ", "% a comment", "# another"}) {
        const auto none = ParseObfLine(blank);
        ASSERT_TRUE(none.ok());
        EXPECT_FALSE(none.value().has_value());
    }
}

// Fields are counted from 1 after the position, so Z9:+1 following D3:+2 is field 2. Scores run
// from -127 to +127, and the eleven-digit value checks that a number too large for 32 bits is
// refused as out of range instead of wrapping round. A single score may stand beside scored moves
// only if it agrees with them: +5 conflicts with a best move of +2.
TEST(CliObfLines, RejectsWithTheField) {
    struct Case {
        std::string rest;
        std::string reason;
    };
    const std::string board = INITIAL_TEXT.substr(0, 64);
    const std::vector<Case> cases = {
        {" X; D3:", "field 1 ('D3:') has no score"},
        {" X; D3:+2; Z9:+1;", "field 2 ('Z9:+1')"},
        {" X; D3:+2; D3:+1;", "repeats its move"},
        {" X; D3:+200;", "no score from -127"},
        {" X; +3; +4;", "second single score"},
        {" X; abc;", "not a move:score pair"},
        {" X; +128;", "is a score outside -127 to +127"},
        {" X; -99999999999;", "is a score outside -127 to +127"},
        {" X; D3:+2; +5;", "disagrees"},
        {" X; D3:2x;", "has no score"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseObfLine(board + c.rest);
        ASSERT_FALSE(parsed.ok()) << c.rest;
        EXPECT_NE(parsed.error().find(c.reason), std::string::npos)
            << c.rest << " gave: " << parsed.error();
    }
}

// Each move has the form move/evaluation/seconds, where the last two parts may be left out. The
// three passes in a row at the end would not occur in real play, which shows that moves are read
// as written and not checked against the rules of the game.
TEST(CliGgfGames, ReadsBoardMovesAndAnnotations) {
    const std::string text =
        "(;GM[Othello]PC[NBoard]DT[2024-01-01]PB[someone]PW[Orvane]RE[?]TI[15:00]TY[8]"
        "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]"
        "B[F5]W[f6/-0.5]B[E6//1.25]W[pa]B[pass/0/0]W[P]C[a comment with \\] inside];)";
    const Parsed<GgfGame> game = ParseGgf(text);
    ASSERT_TRUE(game.ok()) << game.error();
    EXPECT_EQ(game.value().start, InitialPosition());
    const std::vector<GgfMove>& moves = game.value().moves;
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0].side, BLACK);
    EXPECT_EQ(moves[0].recorded.move, 37);
    EXPECT_EQ(moves[1].side, WHITE);
    EXPECT_DOUBLE_EQ(*moves[1].recorded.eval, -0.5);
    // Nothing between the two slashes of E6//1.25 means no evaluation, which differs from an
    // evaluation of zero. The time after it must still land in seconds.
    EXPECT_FALSE(moves[2].recorded.eval.has_value());
    EXPECT_DOUBLE_EQ(*moves[2].recorded.seconds, 1.25);
    // The last three moves spell a pass as pa, pass/0/0 and P, and all must give PASS. The comment
    // property after them contains an escaped bracket, which must not end it early.
    for (size_t i = 3; i < 6; ++i)
        EXPECT_EQ(moves[i].recorded.move, PASS) << i;
}

TEST(CliGgfGames, RejectsWithThePlace) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Here the board is one unbroken run of 64 squares using X for Black, while the game read
    // above splits it into rows and uses *. Both forms are accepted.
    const std::string bo = "BO[8 " + INITIAL_TEXT.substr(0, 64) + " *]";
    const std::vector<Case> cases = {
        {"", "must begin with '(;'"},
        {"GM[Othello]", "must begin with '(;'"},
        {"(;GM[Othello]", "does not end with ';)'"},
        {"(;GM[Othello;)", "opened at character 5 has no ']'"},
        {"(;" + bo + "B[z9];)", "move B[z9]"},
        {"(;" + bo + "B[d3/x];)", "evaluation 'x' is not a number"},
        {"(;" + bo + "B[d3/1/-2];)", "time '-2'"},
        {"(;" + bo + "B[d3/1/2/3];)", "more than two '/'"},
        {"(;BO[10 ---];)", "not an 8 x 8 board"},
        {"(;BO[8 ----];)", "BO holds 4 characters"},
        {"(;GM[Othello];)", "no BO"},
        {"(;" + bo + bo + ";)", "second BO"},
        {"(;" + bo + "1[x];)", "property name is expected at character 75"},
        {"(;" + bo + "B d3;)", "property B has no '['"},
    };
    // Character positions in these messages count from 1 over the whole text. For the name
    // starting with a digit, "(;" takes 2 characters and the BO property 5 + 64 + 3 = 72, so the
    // digit is character 75.
    for (const Case& c : cases) {
        const Parsed<GgfGame> parsed = ParseGgf(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error().find(c.reason), std::string::npos)
            << c.text << " gave: " << parsed.error();
    }
}

// Unknown commands and unknown settings parse successfully under verbs of their own, so only a
// known command with a bad argument is an error. The number stays 0 when the command carries none,
// and also for an unknown setting: "set time 5" does not pass its 5 on. The trailing carriage
// return in "go\r" must be ignored, as lines may come with Windows line endings.
TEST(CliNboardLines, ReadsEveryCommand) {
    struct Case {
        std::string line;
        NboardVerb verb;
        int64_t number;
    };
    const std::vector<Case> cases = {
        {"nboard 2", NboardVerb::Nboard, 2},
        {"nboard 1", NboardVerb::Nboard, 1},
        {"set depth 12", NboardVerb::SetDepth, 12},
        {"set contempt -3", NboardVerb::SetContempt, -3},
        {"set contempt 0.5", NboardVerb::SetContempt, 0},
        {"set time 5", NboardVerb::SetUnknown, 0},
        {"move F5/1.5/0.2", NboardVerb::Move, 0},
        {"move pa", NboardVerb::Move, 0},
        {"hint 3", NboardVerb::Hint, 3},
        {"go", NboardVerb::Go, 0},
        {"ping 42", NboardVerb::Ping, 42},
        {"ping -1", NboardVerb::Ping, -1},
        {"learn", NboardVerb::Learn, 0},
        {"analyze", NboardVerb::Analyze, 0},
        {"quit", NboardVerb::Quit, 0},
        {"frobnicate 7", NboardVerb::Unknown, 0},
        {"   ", NboardVerb::Empty, 0},
        {"go\r", NboardVerb::Go, 0},
    };
    for (const Case& c : cases) {
        const Parsed<NboardCommand> parsed = ParseNboardLine(c.line);
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error();
        EXPECT_EQ(parsed.value().verb, c.verb) << c.line;
        EXPECT_EQ(parsed.value().number, c.number) << c.line;
    }
    // A move line leaves number at 0 and puts its content in the move field: F5 is 4 * 8 + 5 = 37,
    // followed by the evaluation.
    const Parsed<NboardCommand> move = ParseNboardLine("move F5/1.5/0.2");
    EXPECT_EQ(move.value().move.move, 37);
    EXPECT_DOUBLE_EQ(*move.value().move.eval, 1.5);
    const Parsed<NboardCommand> game =
        ParseNboardLine("set game (;GM[Othello]BO[8 " + INITIAL_TEXT.substr(0, 64) + " *]B[F5];)");
    ASSERT_TRUE(game.ok()) << game.error();
    EXPECT_EQ(game.value().game.moves.size(), 1u);
}

// Messages begin with the command they concern, and errors from the nested game parser are passed
// on behind "set game:". Depths 0 and 61 are both refused. Ping takes any signed 64-bit number, so
// twenty nines must be reported as out of range, while 12x is reported as not a whole number.
TEST(CliNboardLines, RejectsBadArguments) {
    struct Case {
        std::string line;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"nboard", "nboard: no number"},
        {"nboard 3", "nboard: '3' is not a number from 1 to 2"},
        {"set depth 0", "set depth: '0'"},
        {"set depth 61", "set depth: '61'"},
        {"set depth deep", "set depth: 'deep'"},
        {"set contempt x", "set contempt: 'x'"},
        {"set game (;GM[Othello];)", "set game: the game has no BO"},
        {"move", "move: no move given"},
        {"move z9", "move: 'z9' is not a move"},
        {"hint 0", "hint: '0'"},
        {"ping", "ping: no number"},
        {"ping 99999999999999999999", "ping: '9999"},
        {"ping 99999999999999999999",
         "'99999999999999999999' is out of range (-9223372036854775808 to 9223372036854775807)"},
        {"ping -99999999999999999999", "'-99999999999999999999' is out of range"},
        {"ping 12x", "ping: '12x' is not a whole number"},
        {"go now", "go takes no argument"},
    };
    for (const Case& c : cases) {
        const Parsed<NboardCommand> parsed = ParseNboardLine(c.line);
        ASSERT_FALSE(parsed.ok()) << c.line;
        EXPECT_NE(parsed.error().find(c.reason), std::string::npos)
            << c.line << " gave: " << parsed.error();
    }
}

// A value may be the next word, as with --level 605, or follow an equals sign, as with --time=1.5.
// Since --json takes no value, the board after it must stay a positional word and not be
// swallowed.
TEST(CliCommandLines, OptionsValuesAndPositions) {
    const Parsed<Arguments> parsed =
        ParseArguments({"--level", "605", "--json", INITIAL_TEXT.substr(0, 64), "X", "--time=1.5"},
                       {{"level", "N"}, {"json", ""}, {"time", "S"}});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value().Value("level"), "605");
    EXPECT_TRUE(parsed.value().Has("json"));
    EXPECT_EQ(parsed.value().Value("time"), "1.5");
    // A position that begins with "--" is a position, not an option.
    EXPECT_EQ(parsed.value().positional,
              (std::vector<std::string>{INITIAL_TEXT.substr(0, 64), "X"}));

    struct Case {
        std::vector<std::string> words;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--depth", "3"}, "unknown option --depth"},
        {{"--level"}, "option --level needs a value"},
        {{"--json=1"}, "option --json takes no value"},
    };
    for (const Case& c : cases) {
        const Parsed<Arguments> bad = ParseArguments(c.words, {{"level", "N"}, {"json", ""}});
        ASSERT_FALSE(bad.ok());
        // The whole message is compared here, not just a fragment as in the other tables.
        EXPECT_EQ(bad.error(), c.reason);
    }
    // Both limits are inclusive: 100 is accepted and 101 refused. Trailing letters make the whole
    // number invalid instead of being dropped.
    EXPECT_FALSE(ParseIntegerFlag("level", "12x", 0, 100).ok());
    EXPECT_FALSE(ParseIntegerFlag("level", "101", 0, 100).ok());
    EXPECT_EQ(ParseIntegerFlag("level", "100", 0, 100).value(), 100);
    // A time must be more than zero, and fractions of a second are allowed.
    EXPECT_FALSE(ParseSecondsFlag("time", "0").ok());
    EXPECT_FALSE(ParseSecondsFlag("time", "soon").ok());
    EXPECT_DOUBLE_EQ(ParseSecondsFlag("time", "0.25").value(), 0.25);
}

// A finished game as the engine scores it (empty squares count for nobody; a wipe-out is 64
// plus the empty squares) and as published suites do (the empty squares go to the winner,
// to nobody in a draw), for each side.
TEST(CliFinalScores, EmptySquaresCountForNobodyOrGoToTheWinner) {
    struct Case {
        int32_t black;
        int32_t white;
        int32_t engineForBlack;
        int32_t winnerTakesForBlack;
    };
    // With 31 to 29 the difference is 2, and giving the 4 empty squares to the winner makes it 6.
    // With 40 to 0 the engine score is 64 + 24 = 88, while the winner taking the empties gives 40
    // + 24 = 64. With 0 to 13 there are 51 empties, hence -(64 + 51) = -115.
    const std::vector<Case> cases = {
        {33, 31, 2, 2},   // a full board
        {31, 29, 2, 6},   // four empty squares
        {30, 30, 0, 0},   // a draw with four empty squares: they go to nobody
        {40, 0, 88, 64},  // a wipe-out with 24 empty squares
        {0, 13, -115, -64},
    };
    for (const Case& c : cases) {
        // Black fills the board from square 0 upwards and White from 63 downwards, so the two
        // never overlap as long as the counts add up to at most 64. Squares that neither loop
        // reaches stay empty. Only the counts matter, so the layout need not be one that play
        // could reach.
        BoardBytes board{};
        for (int32_t i = 0; i < c.black; ++i)
            board[i] = BLACK;
        for (int32_t i = 0; i < c.white; ++i)
            board[63 - i] = WHITE;
        EXPECT_EQ(FinalScore(board, BLACK), c.engineForBlack) << c.black << "-" << c.white;
        // Swapping the side must only flip the sign, under both ways of scoring.
        EXPECT_EQ(FinalScore(board, WHITE), -c.engineForBlack) << c.black << "-" << c.white;
        EXPECT_EQ(FinalScoreWinnerTakesEmpties(board, BLACK), c.winnerTakesForBlack)
            << c.black << "-" << c.white;
        EXPECT_EQ(FinalScoreWinnerTakesEmpties(board, WHITE), -c.winnerTakesForBlack)
            << c.black << "-" << c.white;
    }
}

}  // namespace
}  // namespace orvane::cli
