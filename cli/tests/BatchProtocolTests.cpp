/*
 * Checks the text forms that batch runs hand between processes and output files: worker lines,
 * solved positions and shard figures, plus the parsing of the job and shard options. Most tests
 * write a value as text, parse it back and compare, then feed the parser text that is malformed,
 * out of range or inconsistent and expect a refusal. The parsers and writers are called directly,
 * so no worker process is started. Each test builds its own values, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch/BatchOptions.h"
#include "cli/batch/SeriesTally.h"
#include "cli/batch/SolvedPosition.h"
#include "cli/batch/SuiteTally.h"
#include "cli/batch/WorkerProtocol.h"

namespace orvane::cli {
namespace {

// What a worker writes is outside input: only well-formed lines are taken.
TEST(WorkerProtocol, LinesAreTakenOnlyWhole) {
    struct Case {
        std::string text;
        bool ok;
        WorkerLineKind kind;
        uint64_t job;
        std::string payload;
    };
    // The payload is whatever follows the job number and its space, so "done 3 4096 agrees +2"
    // gives job 3 and "4096 agrees +2". It may be empty, with or without that space. Signs before
    // the number, a number too large for 64 bits, control characters and bytes outside ASCII are
    // refused. The text with a zero byte needs its explicit length of 10, or the string would end
    // at that byte.
    const std::vector<Case> cases = {
        {"done 3 4096 agrees +2", true, WorkerLineKind::Done, 3, "4096 agrees +2"},
        {"progress 0 ", true, WorkerLineKind::Progress, 0, ""},
        {"progress 17", true, WorkerLineKind::Progress, 17, ""},
        {"job 2 text", true, WorkerLineKind::Job, 2, "text"},
        {"done", false, {}, 0, ""},
        {"done x 1", false, {}, 0, ""},
        {"done +3 1", false, {}, 0, ""},
        {"done -3 1", false, {}, 0, ""},
        {"done 99999999999999999999999 1", false, {}, 0, ""},
        {"finished 3 1", false, {}, 0, ""},
        {"done 3 a\tb", false, {}, 0, ""},
        {std::string("done 3 a\0b", 10), false, {}, 0, ""},
        {"done 3 \xC3\xA9", false, {}, 0, ""},
    };
    for (const Case& c : cases) {
        const Parsed<WorkerLine> line = ParseWorkerLine(c.text);
        ASSERT_EQ(line.ok(), c.ok) << c.text;
        // A refused line has no value to read, so the kind, job and payload in its row are
        // ignored.
        if (!c.ok) {
            EXPECT_LT(line.error().size(), 120u) << c.text;
            continue;
        }
        EXPECT_EQ(line.value().kind, c.kind) << c.text;
        EXPECT_EQ(line.value().job, c.job) << c.text;
        EXPECT_EQ(line.value().payload, c.payload) << c.text;
        // What is written reads back the same.
        std::string written = WorkerLineText(line.value());
        // The writer ends the line with one character that is not part of the payload; it must go
        // before the text is parsed again.
        written.pop_back();
        const Parsed<WorkerLine> again = ParseWorkerLine(written);
        ASSERT_TRUE(again.ok()) << written;
        EXPECT_EQ(again.value().payload, c.payload);
    }
}

TEST(WorkerProtocol, ASolvedPositionReadsBackOnlyInRange) {
    SolvedPosition solved;
    solved.verdict = Verdict::AgreesWhenWinnerTakesEmpties;
    // The values sit where a narrow parser would fail: a score beyond -64, the last square, and a
    // node count that does not fit in 32 bits.
    solved.score = -65;
    solved.move = 63;
    solved.nodes = 123456789012;
    solved.elapsedMs = 2500;
    solved.note = "the engine's best line ends with 1 empty square: +5";
    const std::optional<SolvedPosition> back = ParseSolvedPosition(SolvedPositionText(solved));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->verdict, solved.verdict);
    EXPECT_EQ(back->score, solved.score);
    EXPECT_EQ(back->move, solved.move);
    EXPECT_EQ(back->nodes, solved.nodes);
    EXPECT_EQ(back->elapsedMs, solved.elapsedMs);
    EXPECT_EQ(back->note, solved.note);
    // The fields are verdict, score, move, nodes and milliseconds, then the note. Move 64 is one
    // past the last square, and a doubled space counts as an error, not as padding.
    for (const std::string bad :
         {"agrees 2 64 1 1 ", "agrees 129 0 1 1 ", "agrees 2 -3 1 1 ", "lost 2 0 1 1 ",
          "agrees 2 0 -1 1 ", "agrees 2 0 1", "agrees 2 0 1 x ", "agrees 2 0 1 1000000001 ", "",
          "agrees  2 0 1 1 "}) {
        EXPECT_FALSE(ParseSolvedPosition(bad)) << bad;
    }
    EXPECT_FALSE(ParseSolvedPosition("agrees 2 0 1 1 " + std::string(1001, 'n')));
}

TEST(BatchOptions, JobsAndShards) {
    // A bare --jobs, last or followed by another option, becomes --jobs=0, and ParseJobs turns 0
    // into its second argument, here 12. "-1" stays as the value so that it can be refused later,
    // and nothing after "--" is rewritten.
    EXPECT_EQ(WithJobsValue({"f.obf", "--jobs"}), (std::vector<std::string>{"f.obf", "--jobs=0"}));
    EXPECT_EQ(WithJobsValue({"--jobs", "--wld", "f"}),
              (std::vector<std::string>{"--jobs=0", "--wld", "f"}));
    EXPECT_EQ(WithJobsValue({"--jobs", "4", "f"}), (std::vector<std::string>{"--jobs", "4", "f"}));
    EXPECT_EQ(WithJobsValue({"--jobs", "-1"}), (std::vector<std::string>{"--jobs", "-1"}));
    EXPECT_EQ(WithJobsValue({"--", "--jobs"}), (std::vector<std::string>{"--", "--jobs"}));
    EXPECT_EQ(ParseJobs("0", 12).value(), 12);
    EXPECT_EQ(ParseJobs("3", 12).value(), 3);
    EXPECT_FALSE(ParseJobs("257", 12).ok());

    const Parsed<Shard> shard = ParseShard("2/4");
    ASSERT_TRUE(shard.ok());
    std::vector<size_t> taken;
    // Shards count from 1 but indexes from 0: 2/4 takes index 1 and then each fourth one, giving
    // 1, 5 and 9.
    for (size_t index = 0; index < 10; ++index) {
        if (shard.value().Takes(index)) taken.push_back(index);
    }
    EXPECT_EQ(taken, (std::vector<size_t>{1, 5, 9}));
    for (const std::string bad :
         {"", "1", "/4", "1/", "0/4", "5/4", "1/0", "a/b", "1/4/2", "-1/4"}) {
        EXPECT_FALSE(ParseShard(bad).ok()) << bad;
    }
}

TEST(BatchOptions, ShardFiguresReadBackAndMustAddUp) {
    ShardFigures figures;
    figures.shard = {3, 4};
    figures.suitePositions = 10;
    figures.winLossDraw = true;
    figures.tally = {3, 1, 1, 1, 0, 0, 1, 1, 999, 42};
    const std::string line = ShardFiguresLine(figures);
    const std::optional<ShardFigures> back = ParseShardFiguresLine(line);
    ASSERT_TRUE(back) << line;
    // Comparing the rewritten line covers every figure it carries without comparing the structs
    // field by field.
    EXPECT_EQ(ShardFiguresLine(*back), line);
    // Outcomes that do not add up to the positions, or more positions than the suite holds.
    ShardFigures wrong = figures;
    wrong.tally.agree = 2;
    EXPECT_FALSE(ParseShardFiguresLine(ShardFiguresLine(wrong)));
    // Starting again from the good figures leaves one fault at a time, so a refusal can only come
    // from that fault.
    wrong = figures;
    wrong.suitePositions = 2;
    EXPECT_FALSE(ParseShardFiguresLine(ShardFiguresLine(wrong)));
    EXPECT_FALSE(ParseShardFiguresLine(line + " 1"));
    EXPECT_FALSE(ParseShardFiguresLine(line.substr(0, line.size() - 3)));
}

TEST(BatchOptions, SeriesShardFiguresReadBackAndMustAddUp) {
    SeriesShardFigures figures;
    figures.shard = {2, 3};
    figures.seriesGames = 7;
    figures.tally.games = 2;
    figures.tally.blackWins = 1;
    figures.tally.draws = 1;
    figures.tally.first = {1, 0, 1, 12, 60, 5000, 300};
    figures.tally.second = {0, 1, 1, -12, 59, 4000, 200};
    const std::string line = SeriesShardLine(figures);
    const std::optional<SeriesShardFigures> back = ParseSeriesShardLine(line);
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(SeriesShardLine(*back), line);
    // One game's result seen differently by the two players, or more games than played.
    SeriesShardFigures wrong = figures;
    // The two players' disc totals must cancel out: 12 and -12 do, 12 and 10 do not.
    wrong.tally.second.discs = 10;
    EXPECT_FALSE(ParseSeriesShardLine(SeriesShardLine(wrong)));
    wrong = figures;
    // Two black wins and one draw make three outcomes for two games.
    wrong.tally.blackWins = 2;
    EXPECT_FALSE(ParseSeriesShardLine(SeriesShardLine(wrong)));
    wrong = figures;
    wrong.seriesGames = 1;
    EXPECT_FALSE(ParseSeriesShardLine(SeriesShardLine(wrong)));
    EXPECT_FALSE(ParseSeriesShardLine(line + " 0"));
}

}  // namespace
}  // namespace orvane::cli
