#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "cli/tests/ChildProcess.h"

namespace orvane::cli::testing {
namespace {

constexpr int32_t LINE_MS = 60000;  // generous: sanitizers and a loaded machine are slow
constexpr int INTERRUPTED_EXIT = 130;

// The next line of the child's output that holds `text`; empty when none came.
std::string LineWith(ChildProcess& child, const std::string& text) {
    while (const std::optional<std::string> line = child.ReadLine(LINE_MS)) {
        if (line->find(text) != std::string::npos) return *line;
    }
    return "";
}

// A think of level 3000 would run for years: only Ctrl-C ends it here.
TEST(CliInterrupt, PlayStopsTheThinkThenQuitsWithTheMoves) {
    ChildProcess child({"play", "--colour", "white", "--level", "3000", "--plain"});
    ASSERT_NE(LineWith(child, "Orvane (Black) thinks"), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!child.Interrupt()) GTEST_SKIP() << "no Ctrl-C for a child process here";
    // The first stops the think: the engine plays its best move so far, and it is White's
    // turn at the prompt.
    const std::string played = LineWith(child, "Orvane (Black) plays ");
    EXPECT_NE(played.find("(Ctrl-C: its best so far)"), std::string::npos) << played;
    // The next one, at the prompt, quits with the moves shown.
    ASSERT_TRUE(child.Interrupt());
    EXPECT_EQ(child.Wait(LINE_MS), INTERRUPTED_EXIT);
    const std::string move = played.substr(played.find("plays ") + 6, 2);
    EXPECT_NE(child.output().find("Game stopped (Ctrl-C). Moves: " + move + "\n"),
              std::string::npos)
        << child.output();
    // The think was announced with its cost, as analyze does.
    EXPECT_NE(child.output().find("Level 3000 at 60 empty squares may take about"),
              std::string::npos)
        << child.output();
}

// analyze says what a long level costs before it starts; Ctrl-C stops it with its last
// complete result.
TEST(CliInterrupt, AnalyzeWarnsOfTheCostAndStopsWithTheLastResult) {
    ChildProcess child({"analyze", "f5d6c3", "--level", "3000", "--plain"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!child.Interrupt()) GTEST_SKIP() << "no Ctrl-C for a child process here";
    EXPECT_EQ(child.Wait(LINE_MS), 0) << child.errors();
    EXPECT_NE(child.errors().find("Level 3000 at 57 empty squares may take about"),
              std::string::npos)
        << child.errors();
    EXPECT_NE(child.errors().find("Ctrl-C stops the think"), std::string::npos) << child.errors();
    EXPECT_NE(child.output().find("stopped: Ctrl-C stopped the think; this is the last complete "
                                  "result"),
              std::string::npos)
        << child.output();
    EXPECT_NE(child.output().find("best move: "), std::string::npos);
}

}  // namespace
}  // namespace orvane::cli::testing
