// The case files of data/notation/, which the page's tests read too: move lists, positions,
// levels, status-label rewrites and finished games, each read here by the terminal host's
// own rule, so that both hosts follow one table.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/formats/Ggf.h"
#include "cli/formats/MoveSequence.h"
#include "cli/formats/Position.h"
#include "cli/formats/Score.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/session/Levels.h"
#include "cli/session/MoveBudget.h"
#include "hostkit/StatusLabel.h"
#include "testsupport/SourceTree.h"

namespace orvane::cli {
namespace {

// The rows of a case file: its lines but comments and blank ones, split at '|', each field
// without the white space at its ends and with "\n" standing for a line break.
std::vector<std::vector<std::string>> CaseRows(const std::string& name) {
    std::ifstream file(orvane::testing::SourcePath("data/notation/" + name));
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        // Trim comes first, so front() is not called on an empty line. The '#' must be the line's
        // very first character: after leading white space it begins an ordinary row.
        if (Trim(line).empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '|')) {
            const std::string_view trimmed = Trim(part);
            std::string field;
            for (size_t at = 0; at < trimmed.size(); ++at) {
                // Only a backslash followed by 'n' is rewritten; any other backslash stays as it
                // is. Both characters are consumed, so "a\nb" in the file gives three characters.
                const bool lineBreak =
                    trimmed[at] == '\\' && at + 1 < trimmed.size() && trimmed[at + 1] == 'n';
                field.push_back(lineBreak ? '\n' : trimmed[at]);
                if (lineBreak) ++at;
            }
            fields.push_back(field);
        }
        // getline yields no field after a final '|', so the empty last one is added here:
        // "x|error|" gives three fields, not two.
        if (line.back() == '|') fields.emplace_back();
        rows.push_back(fields);
    }
    // Without this an empty table would let a test pass with nothing checked, since its loop would
    // never run.
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

// Writes moves as the case files do, separated by single spaces with "pa" for a pass; no moves
// give "".
std::string MovesText(const std::vector<int32_t>& moves) {
    std::string text;
    for (const int32_t move : moves) {
        if (!text.empty()) text.push_back(' ');
        text.append(move == PASS ? std::string("pa") : SquareName(move));
    }
    return text;
}

TEST(SharedCases, MoveLists) {
    for (const std::vector<std::string>& row : CaseRows("move-lists.txt")) {
        ASSERT_EQ(row.size(), 2u);
        SCOPED_TRACE(row[0]);
        const Parsed<std::vector<int32_t>> parsed = ParseMoveSequence(row[0]);
        // The word "error" in the second column marks text that the parser must refuse.
        if (row[1] == "error") {
            // value() is read only when parsing succeeded, to show what was wrongly accepted.
            EXPECT_FALSE(parsed.ok())
                << MovesText(parsed.ok() ? parsed.value() : std::vector<int32_t>{});
        } else {
            ASSERT_TRUE(parsed.ok()) << parsed.error();
            EXPECT_EQ(MovesText(parsed.value()), row[1]);
            // Together with the opposite check in Positions, this keeps the two kinds of text
            // apart: each valid move list is recognised as one, and no valid position is.
            EXPECT_TRUE(LooksLikeMoveSequence(row[0]));
        }
    }
}

TEST(SharedCases, Positions) {
    for (const std::vector<std::string>& row : CaseRows("positions.txt")) {
        ASSERT_EQ(row.size(), 2u);
        SCOPED_TRACE(row[0]);
        const Parsed<Position> parsed = ParsePosition(row[0]);
        if (row[1] == "error") {
            EXPECT_FALSE(parsed.ok());
        } else {
            ASSERT_TRUE(parsed.ok()) << parsed.error();
            EXPECT_EQ(PositionText(parsed.value()), row[1]);
            EXPECT_FALSE(LooksLikeMoveSequence(row[0]));
        }
    }
}

TEST(SharedCases, GgfGames) {
    for (const std::vector<std::string>& row : CaseRows("ggf-games.txt")) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE(row[0]);
        const Parsed<GgfGame> parsed = ParseGgf(row[0]);
        // Such a row still needs its third field, which may be empty.
        if (row[1] == "error") {
            EXPECT_FALSE(parsed.ok());
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(PositionText(parsed.value().start), row[1]);
        std::string moves;
        for (const GgfMove& move : parsed.value().moves) {
            if (!moves.empty()) moves.push_back(' ');
            // The side's letter goes straight before the move, so a pass by Black is "Bpa".
            moves += Cat(move.side == BLACK ? "B" : "W", move.recorded.move == PASS
                                                             ? std::string("pa")
                                                             : SquareName(move.recorded.move));
        }
        EXPECT_EQ(moves, row[2]);
    }
}

TEST(SharedCases, Levels) {
    for (const std::vector<std::string>& row : CaseRows("levels.txt")) {
        // Level, empty squares and the level expected; further columns are allowed and not read.
        ASSERT_GE(row.size(), 3u);
        SCOPED_TRACE(row[0] + " at " + row[1]);
        const int32_t level = std::stoi(row[0]);
        const int32_t empties = std::stoi(row[1]);
        EXPECT_EQ(LevelThatSearches(level, empties), std::stoi(row[2]));
        // The level given back must itself be one that searches at this number of empties, not
        // just match the table.
        EXPECT_TRUE(LevelSearches(LevelThatSearches(level, empties), empties));
    }
}

// The case file gives the budgets to six decimals.
TEST(SharedCases, MoveBudgets) {
    for (const std::vector<std::string>& row : CaseRows("move-budgets.txt")) {
        ASSERT_GE(row.size(), 4u);
        SCOPED_TRACE(row[0] + " s left, " + row[1] + " s increment, " + row[2] + " empties");
        // The columns are seconds left, increment, empty squares and the expected budget.
        EXPECT_NEAR(MoveBudgetSeconds(std::stod(row[0]), std::stod(row[1]), std::stoi(row[2])),
                    std::stod(row[3]), 1e-6);
    }
}

// The rewrite lands, all at once, after the reader's first `loads` byte loads.
TEST(SharedCases, StatusLabelRewrites) {
    for (const std::vector<std::string>& row : CaseRows("status-labels.txt")) {
        ASSERT_EQ(row.size(), 4u);
        SCOPED_TRACE(row[0] + " -> " + row[1] + " after " + row[2]);
        // Zero-filled, and at most size - 1 bytes are copied in below: string::copy writes no
        // terminator, so the last zero byte has to remain.
        char before[ORVANE_STATUS_TEXT_BYTES] = {};
        char after[ORVANE_STATUS_TEXT_BYTES] = {};
        row[0].copy(before, sizeof before - 1);
        row[1].copy(after, sizeof after - 1);
        const int32_t rewriteAt = std::stoi(row[2]);
        int32_t loads = 0;
        const std::string read = hostkit::ReadStatusLabelWith([&](int32_t i) {
                                     // Counts loads, not positions, so a byte read twice counts
                                     // twice. With rewriteAt 2 the first two loads see `before`
                                     // and all later ones `after`; with 0 every load sees `after`.
                                     return (loads++ < rewriteAt ? before : after)[i];
                                 }).value_or("");
        // A read that yields no label was turned into "", so a row expects that with an empty last
        // field.
        EXPECT_EQ(read, row[3]);
    }
}

TEST(SharedCases, FinishedGames) {
    for (const std::vector<std::string>& row : CaseRows("results.txt")) {
        ASSERT_GE(row.size(), 4u);
        SCOPED_TRACE(row[0]);
        // The file gives the squares alone; the parser also needs a side to move, which does not
        // enter into the scores below, both taken for Black.
        const Parsed<Position> parsed = ParsePosition(row[0] + " X");
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(FinalScore(parsed.value().board, BLACK), std::stoi(row[1]));
        EXPECT_EQ(FinalScoreWinnerTakesEmpties(parsed.value().board, BLACK), std::stoi(row[2]));
        // The terminal says a finished game in the page's words first, as players count it.
        const std::string said = FinishedGameText(parsed.value().board);
        // Only the beginning is compared, over the length of the expected words; the terminal may
        // say more after them.
        EXPECT_EQ(said.substr(0, row[3].size()), row[3]) << said;
    }
}

}  // namespace
}  // namespace orvane::cli
