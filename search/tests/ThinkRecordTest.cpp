#include "search/ThinkRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "search/tests/SearchHarness.h"

#if defined(__linux__)
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#endif

namespace orvane {
namespace {

// The host's buffer may start at any address: every label is written at each offset of a
// larger buffer, over an older, longer label, and must leave exactly the new label, zero
// to the buffer's end, and the bytes around the buffer untouched.
TEST(StatusTextTest, RewritesInPlaceAtAnyAlignment) {
    const std::vector<std::string> labels = {"",          "NoBranch", "STD PS-1",
                                             "STD LV-59", "WLD L-5",  "EXT L-12"};
    for (int32_t offset = 0; offset < 8; ++offset) {
        for (const std::string& label : labels) {
            char buffer[STATUS_TEXT_BYTES + 16];
            std::memset(buffer, '#', sizeof buffer);
            char* text = buffer + offset;
            WriteStatusText(text, "STD PS-123456789");
            WriteStatusText(text, label.c_str());
            EXPECT_EQ(std::string(text), label);
            for (int32_t i = static_cast<int32_t>(label.size()); i < STATUS_TEXT_BYTES; ++i) {
                EXPECT_EQ(text[i], '\0') << "byte " << i << " after \"" << label << "\"";
            }
            for (int32_t i = 0; i < offset; ++i)
                EXPECT_EQ(buffer[i], '#');
            for (int32_t i = offset + STATUS_TEXT_BYTES; i < int32_t{sizeof buffer}; ++i) {
                EXPECT_EQ(buffer[i], '#');
            }
        }
    }
}

#if defined(__linux__)
// Every state the host's buffer passes through while one label is rewritten as another,
// watched one instruction at a time: the rewrite runs in a child process that this one
// single-steps, reading the buffer after each step. Empty when the child cannot be traced.
std::vector<std::string> RewriteStates(const char* from, const char* to) {
    alignas(8) static char text[STATUS_TEXT_BYTES];
    WriteStatusText(text, from);
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(1);
        raise(SIGSTOP);
        WriteStatusText(text, to);
        _exit(0);
    }
    std::vector<std::string> states;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return states;
    std::string last(text, STATUS_TEXT_BYTES);
    states.push_back(last);
    // A bound far above the rewrite's steps, even instrumented by a sanitizer.
    for (int32_t step = 0; step < 50'000'000; ++step) {
        if (ptrace(PTRACE_SINGLESTEP, child, nullptr, nullptr) != 0) break;
        if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) break;
        std::array<long, STATUS_TEXT_BYTES / sizeof(long)> words{};
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = ptrace(PTRACE_PEEKDATA, child, text + i * sizeof(long), nullptr);
        }
        const std::string now(reinterpret_cast<const char*>(words.data()), STATUS_TEXT_BYTES);
        if (now != last) states.push_back(now);
        last = now;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return states;
}

// The interface promises that a rewrite under way reads as the empty label: from the first
// store of a rewrite to its last, the label's first byte is zero.
TEST(StatusTextTest, ARewriteUnderWayReadsAsTheEmptyLabel) {
    const std::vector<std::string> states = RewriteStates("STD PS-9", "STD PS-10");
    if (states.size() < 2) GTEST_SKIP() << "this process cannot trace a child";
    EXPECT_EQ(std::string(states.back().c_str()), "STD PS-10");
    for (size_t i = 1; i + 1 < states.size(); ++i) {
        EXPECT_EQ(states[i][0], '\0') << "state " << i << " reads \"" << states[i].c_str() << "\"";
    }
}
#endif

TEST(StatusTextTest, OverlongLabelsAreCutAndTerminated) {
    char text[STATUS_TEXT_BYTES];
    WriteStatusText(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(std::string(text), "ABCDEFGHIJKLMNO");
}

TEST(CountNodeTest, CountsIntoTheBoundRecordAndWrapsLikeTheHostField) {
    testing::LocalRecords records;
    records.record.nodeCount = INT_MAX - 1;
    CountNode();
    EXPECT_EQ(records.record.nodeCount, INT_MAX);
    CountNode();
    EXPECT_EQ(records.record.nodeCount, INT_MIN);
}

// Counted apart (the WebAssembly build's way), the record shows only counts the think has
// reached: the last multiple of NODES_PER_PUBLISH until the count is published, then the
// count itself; taken up again from the record when a think starts, and wrapping alike.
TEST(CountNodeTest, ACountKeptApartIsPublishedNeverAheadOfTheMovesPlayed) {
    testing::LocalRecords records;
    records.record.nodeCount = 5;
    TakeUpNodeCountIn<true>();
    const auto perPublish = static_cast<int32_t>(NODES_PER_PUBLISH);
    for (int32_t played = 1; played <= 2 * perPublish + 500; ++played) {
        CountNodeIn<true>();
        const int32_t reached = 5 + played;
        EXPECT_LE(records.record.nodeCount, reached);
        EXPECT_EQ(records.record.nodeCount,
                  reached < perPublish ? 5 : reached / perPublish * perPublish);
        if (HasFailure()) return;
    }
    PublishNodeCountIn<true>();
    EXPECT_EQ(records.record.nodeCount, 5 + 2 * perPublish + 500);

    records.record.nodeCount = INT_MAX;
    TakeUpNodeCountIn<true>();
    CountNodeIn<true>();
    PublishNodeCountIn<true>();
    EXPECT_EQ(records.record.nodeCount, INT_MIN);
}

TEST(CountNodeTest, ASearchBeforeStartUpWritesSomewhereHarmless) {
    ASSERT_NE(ThinkRecords.thinkRecord, nullptr);
    ASSERT_NE(ThinkRecords.statusText, nullptr);
    CountNode();
}

}  // namespace
}  // namespace orvane
