/*
 * Compares board drawings and think status lines with the exact text a user should see. Board
 * tests call DrawBoard on small positions; status tests build ThinkSnapshot values and either
 * format one with StatusLine or feed several through a StatusPrinter writing to a temporary file.
 * That file is read back only after Finish, so the checks cover the control bytes as well as the
 * words. Squares are numbered row by row from a1 = 0 to h8 = 63, so f5 is 4 * 8 + 5 = 37.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/display/BoardDrawing.h"
#include "cli/display/StatusLine.h"
#include "cli/formats/Position.h"

namespace orvane::cli {
namespace {

// The initial position after Black's f5, White to move, with White's three replies marked.
Position AfterF5() {
    Position position = InitialPosition();
    position.board[37] = BLACK;
    // Square 36 is e5, White's disc in the initial position, which f5 encloses against d5. It must
    // be turned here by hand, since writing to the board plays no move.
    position.board[36] = BLACK;
    position.side = WHITE;
    return position;
}

// Square 37 is the move to put in parentheses, and 29, 43 and 45 (f4, d6, f6) are the squares to
// show as '+'. The parentheses take the places of the blanks around the square, so the columns
// stay aligned.
TEST(CliBoardDrawing, PlainGolden) {
    const std::string expected =
        "    a b c d e f g h\n"
        " 1  . . . . . . . . 1\n"
        " 2  . . . . . . . . 2\n"
        " 3  . . . . . . . . 3\n"
        " 4  . . . O X + . . 4\n"
        " 5  . . . X X(X). . 5\n"
        " 6  . . . + . + . . 6\n"
        " 7  . . . . . . . . 7\n"
        " 8  . . . . . . . . 8\n"
        "    a b c d e f g h\n"
        "  Black X 4   White O 1\n";
    EXPECT_EQ(DrawBoard(AfterF5(), 37, {29, 43, 45}, DrawingStyle{false}), expected);
}

TEST(CliBoardDrawing, MarksAtTheEdges) {
    Position position;
    position.board[0] = BLACK;
    position.board[63] = WHITE;
    // Square 7 is h1, where the closing parenthesis takes the blank before the right-hand row
    // number. The square is empty, so the mark does not depend on a disc being there.
    const std::string drawn = DrawBoard(position, 7, {}, DrawingStyle{false});
    EXPECT_NE(drawn.find(" 1  X . . . . . .(.)1\n"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(" 8  . . . . . . . O 8\n"), std::string::npos) << drawn;
    // Square 56 is a8, the opposite case: the opening parenthesis takes the blank after the
    // left-hand row number.
    const std::string first = DrawBoard(position, 56, {}, DrawingStyle{false});
    EXPECT_NE(first.find(" 8 (.). . . . . . O 8\n"), std::string::npos) << first;
}

TEST(CliBoardDrawing, ColoursOnlyAddEscapes) {
    const std::string coloured = DrawBoard(AfterF5(), 37, {29, 43, 45}, DrawingStyle{true});
    std::string stripped;
    for (size_t i = 0; i < coloured.size(); ++i) {
        if (coloured[i] == '\x1b') {
            // Stops on the 'm' that ends a colour sequence, and the outer loop's increment then
            // steps over it. The size check keeps an unfinished sequence from running past the
            // end.
            while (i < coloured.size() && coloured[i] != 'm')
                ++i;
            continue;
        }
        stripped += coloured[i];
    }
    // Without this check, a drawing that ignored the colour setting would pass the comparison
    // below.
    EXPECT_NE(coloured, stripped);
    EXPECT_EQ(stripped, DrawBoard(AfterF5(), 37, {29, 43, 45}, DrawingStyle{false}));
}

// Black is the side by default; tests that need White or a stopped think change the returned copy.
ThinkSnapshot Snapshot(int32_t progress, const char* label, int32_t move, int32_t score,
                       ScoreScale scale, uint64_t nodes, uint32_t ms) {
    ThinkSnapshot snapshot;
    snapshot.side = BLACK;
    snapshot.progress = progress;
    snapshot.label = label;
    snapshot.bestMove = move;
    snapshot.bestScore = score;
    snapshot.scale = scale;
    snapshot.nodes = nodes;
    snapshot.elapsedMs = ms;
    return snapshot;
}

// Runs one whole think through a printer, the updates and then Finish, and returns every byte it
// wrote.
std::string Printed(bool redraw, const std::vector<ThinkSnapshot>& updates,
                    const ThinkSnapshot& last) {
    std::FILE* file = std::tmpfile();
    StatusPrinter printer(file, redraw);
    for (const ThinkSnapshot& snapshot : updates)
        printer.Update(snapshot);
    printer.Finish(last);
    // A stream open for both writing and reading needs a repositioning call between the two; this
    // one also goes back to the first byte.
    std::rewind(file);
    std::string text;
    // The character stays an int until it is compared, so that EOF remains distinct from every
    // byte value.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// Without redrawing, a line is written when the phase, the move or the score changes, and
// once at the end; polls that change only the counts write nothing.
TEST(CliStatusLines, PlainGolden) {
    // Six polls give four lines. The first has no move, label or score yet and writes nothing, and
    // the fifth differs from the fourth only in nodes and time.
    const std::vector<ThinkSnapshot> updates = {
        Snapshot(0, "", -1, NO_SCORE, ScoreScale::None, 0, 0),
        Snapshot(21, "", 19, NO_SCORE, ScoreScale::None, 0, 1),
        Snapshot(21, "STD PS-1", 19, NO_SCORE, ScoreScale::None, 4, 1),
        Snapshot(21, "STD PS-2", 26, 7, ScoreScale::EvaluationUnits, 30, 2),
        Snapshot(21, "STD PS-2", 26, 7, ScoreScale::EvaluationUnits, 90, 3),
        Snapshot(106, "EXT L-14", 26, 7, ScoreScale::EvaluationUnits, 125000, 250),
    };
    const ThinkSnapshot last =
        Snapshot(256, "EXT L-14", 37, -6, ScoreScale::ExactDiscs, 1234567, 1500);
    // Progress runs to 256 over 20 cells, rounded down: 21 fills 1 cell, 106 fills 8 and 256 fills
    // all 20. Nodes per millisecond are kN/s, so 1234567 nodes in 1500 ms show as 823. An empty
    // label or a missing score shows as '-'.
    const std::string expected =
        "[#...................] -         best d3 -                      nodes 0           0.001s  "
        "  "
        "0 kN/s\n"
        "[#...................] STD PS-1  best d3 -                      nodes 4           0.001s  "
        "  "
        "4 kN/s\n"
        "[#...................] STD PS-2  best c4 +7 units for Black     nodes 30          0.002s  "
        "  "
        "15 kN/s\n"
        "[########............] EXT L-14  best c4 +7 units for Black     nodes 125000      0.250s  "
        "  "
        "500 kN/s\n"
        "[####################] EXT L-14  best f5 -6 discs for Black     nodes 1234567     1.500s  "
        "  "
        "823 kN/s\n";
    EXPECT_EQ(Printed(false, updates, last), expected);
}

TEST(CliStatusLines, ScalesStopsAndRedraw) {
    // A score of -12000 evaluation units is shown as a decided result of -12 discs, a thousand
    // units to the disc. With no time elapsed there is no speed to work out, hence '- kN/s'.
    ThinkSnapshot decided = Snapshot(128, "STD LV-8", 0, -12000, ScoreScale::EvaluationUnits, 0, 0);
    EXPECT_NE(StatusLine(decided).find("-12 discs (decided)"), std::string::npos);
    EXPECT_NE(StatusLine(decided).find("- kN/s"), std::string::npos);
    // On this scale only the sign of the score is shown: 3 reads as a win, and for the side that
    // is thinking.
    ThinkSnapshot wld = Snapshot(256, "WLD L-17", 63, 3, ScoreScale::WinLossDraw, 10, 10);
    wld.side = WHITE;
    EXPECT_NE(StatusLine(wld).find("best h8 win for White"), std::string::npos) << StatusLine(wld);
    wld.stopped = true;
    EXPECT_NE(StatusLine(wld).find("(ended early)"), std::string::npos);

    // On a terminal every update redraws the one line in place.
    const ThinkSnapshot running =
        Snapshot(64, "STD PS-3", 19, 2, ScoreScale::EvaluationUnits, 5, 1);
    const std::string redrawn = Printed(true, {running, running}, running);
    const std::string line = StatusLine(running);
    // Unlike plain output, an unchanged snapshot is written again. Each line starts with a return
    // and ends with the sequence that clears the rest of the row, so a shorter line leaves no
    // remains; only Finish adds the line end.
    EXPECT_EQ(redrawn, "\r" + line + "\x1b[K\r" + line + "\x1b[K\r" + line + "\x1b[K\n");
}

// Fitted to a width, the line drops what matters least first and keeps the move and its
// score to the last.
TEST(CliStatusLines, FitsTheWidth) {
    // Progress 170 of 256 fills 13 of 20 cells or 6 of 10, and reads 66% once the bar is gone. The
    // speed is 123456789 / 98765, or 1250 kN/s.
    ThinkSnapshot running =
        Snapshot(170, "STD PS-12", 26, -123, ScoreScale::EvaluationUnits, 123456789, 98765);
    running.side = WHITE;
    struct Case {
        size_t width;
        bool stopped;
        std::vector<std::string> shown;
        std::vector<std::string> dropped;
    };
    // Width 0 means no limit. As room shrinks, the speed goes and the bar halves, the node count
    // is shortened to 123M, then a percentage replaces the bar. At width 79 the 'ended early' note
    // costs the stopped line its node count.
    const std::vector<Case> cases = {
        {0, false, {"[#############.......]", "123456789", "1250 kN/s", "98.765s"}, {}},
        {200, true, {"[#############.......]", "123456789", "1250 kN/s", "(ended early)"}, {}},
        {79, false, {"[######....]", "nodes 123456789", "c4 -123 units for White"}, {"kN/s"}},
        {76, false, {"[######....]", "nodes 123M", "98.765s"}, {"kN/s"}},
        {79, true, {"[######....]", "98.765s", "-123 units for White", "(ended early)"}, {"nodes"}},
        {60, false, {"66%", "c4 -123 units for White", "98.765s"}, {"nodes", "["}},
        {40, true, {"66%", "c4 -123 units", "(ended early)"}, {"for White", "98.765s"}},
        {30, false, {"66% best c4 -123 units"}, {"STD"}},
        {12, false, {"66% best c4"}, {}},
    };
    for (const Case& c : cases) {
        running.stopped = c.stopped;
        const std::string line = StatusLine(running, c.width);
        // Width 0 asks for the full line, which no size check can bound.
        if (c.width > 0) {
            EXPECT_LE(line.size(), c.width) << line;
        }
        for (const std::string& piece : c.shown)
            EXPECT_NE(line.find(piece), std::string::npos) << c.width << ": " << line;
        for (const std::string& piece : c.dropped)
            EXPECT_EQ(line.find(piece), std::string::npos) << c.width << ": " << line;
    }
}

// The printer fits each line to the width its stream reports at that moment, and stays off
// the last column.
TEST(CliStatusLines, PrinterAsksForTheWidth) {
    const ThinkSnapshot running =
        Snapshot(64, "STD PS-3", 19, 2, ScoreScale::EvaluationUnits, 123456, 1000);
    for (const bool redraw : {true, false}) {
        std::FILE* file = std::tmpfile();
        // The third argument stands in for asking the terminal: it reports 50 columns, so lines
        // may take 49.
        StatusPrinter printer(file, redraw, [](std::FILE*) -> size_t { return 50; });
        printer.Update(running);
        printer.Finish(running);
        std::rewind(file);
        std::string text;
        for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file))
            text += static_cast<char>(ch);
        // Each line is what stands between two returns or line ends, less the clearing.
        for (size_t at; (at = text.find("\x1b[K")) != std::string::npos;)
            text.erase(at, 3);
        // Redrawn lines are separated by returns and plain ones by line ends; making them the same
        // lets one loop split both.
        std::replace(text.begin(), text.end(), '\r', '\n');
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // The return in front of a redrawn line leaves an empty piece before it.
            if (line.empty()) continue;
            EXPECT_LE(line.size(), 49u) << line;
            EXPECT_NE(line.find("best d3 +2 units for Black"), std::string::npos) << line;
        }
        std::fclose(file);
    }
}

// Once a line had to drop to a narrower form, the think's later lines keep it: the bar does
// not jump between its lengths as the speed's digits come and go.
size_t widthForTheBarTest = 0;

TEST(CliStatusLines, TheBarKeepsItsLengthWithinAThink) {
    // Both snapshots differ only in nodes: 9 in 9 ms is 1 kN/s, while 123456789 in 9 ms needs
    // eight digits for the speed alone.
    const ThinkSnapshot slow = Snapshot(64, "STD PS-3", 19, 2, ScoreScale::EvaluationUnits, 9, 9);
    const ThinkSnapshot fast =
        Snapshot(64, "STD PS-3", 19, 2, ScoreScale::EvaluationUnits, 123456789, 9);
    // Wide enough for the slow line in full, not for the fast one.
    widthForTheBarTest = StatusLine(slow).size() + 1;
    // The printer leaves the last column free, so the usable width is exactly the slow line's
    // size. The fast line must exceed it, or nothing would force the shorter bar.
    ASSERT_GT(StatusLine(fast).size(), widthForTheBarTest - 1);
    std::FILE* file = std::tmpfile();
    // The width lives outside the test so that this lambda can read it without a capture.
    StatusPrinter printer(file, true, [](std::FILE*) { return widthForTheBarTest; });
    for (const ThinkSnapshot& snapshot : {slow, fast, slow, fast, slow})
        printer.Update(snapshot);
    printer.Finish(slow);
    printer.Update(slow);  // a new think starts in full again
    std::rewind(file);
    std::string text;
    for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file))
        text += static_cast<char>(ch);
    std::fclose(file);
    std::vector<size_t> bars;
    // A bar's length is the number of characters between its brackets. The clearing sequence also
    // holds a '[', recognised by the escape byte before it and skipped.
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        if (at > 0 && text[at - 1] == '\x1b') continue;
        bars.push_back(text.find(']', at) - at - 1);
    }
    // The first slow line has the full bar, the first fast one cuts it to 10, and the rest of the
    // think keeps 10, Finish included. The seventh line belongs to the next think and has 20
    // again.
    EXPECT_EQ(bars, (std::vector<size_t>{20, 10, 10, 10, 10, 10, 20})) << text;
}

}  // namespace
}  // namespace orvane::cli
