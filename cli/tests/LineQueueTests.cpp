#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/os/LineQueue.h"
#include "cli/os/Threads.h"

namespace orvane::cli {
namespace {

// A pipe whose read end is a stream, as the program's standard input is.
class StreamPipe {
  public:
    StreamPipe() {
        int ends[2] = {-1, -1};
#ifdef _WIN32
        constexpr unsigned PIPE_BYTES = 1 << 16;  // Windows makes a pipe of the size asked
        const int made = _pipe(ends, PIPE_BYTES, _O_BINARY);
#else
        const int made = pipe(ends);
#endif
        if (made == 0) {
            reader_ = fdopen(ends[0], "rb");
            writer_ = ends[1];
        }
    }
    ~StreamPipe() {
        CloseWriter();
        // The queue's reader thread has seen the end of input by the time a test ends.
        if (reader_ != nullptr) std::fclose(reader_);
    }

    std::FILE* reader() const {
        return reader_;
    }
    void Write(const std::string& text) {
        size_t written = 0;
        while (writer_ >= 0 && written < text.size()) {
            const auto n =
                write(writer_, text.data() + written, static_cast<unsigned>(text.size() - written));
            if (n <= 0) return;
            written += static_cast<size_t>(n);
        }
    }
    void CloseWriter() {
        if (writer_ >= 0) close(writer_);
        writer_ = -1;
    }

  private:
    std::FILE* reader_ = nullptr;
    int writer_ = -1;
};

// Each line's text, and "(too long) " in front of an over-long one's.
std::vector<std::string> AllLines(LineQueue& queue) {
    std::vector<std::string> lines;
    // Bounded: a queue that never reports the end fails here rather than hanging.
    for (int i = 0; i < 100; ++i) {
        const std::optional<InputLine> line = queue.Pop();
        if (!line) return lines;
        lines.push_back((line->tooLong ? "(too long) " : "") + line->text);
    }
    ADD_FAILURE() << "the input did not end";
    return lines;
}

std::optional<std::string> PoppedText(LineQueue& queue) {
    const std::optional<InputLine> line = queue.Pop();
    if (!line) return std::nullopt;
    EXPECT_FALSE(line->tooLong) << line->text;
    return line->text;
}

TEST(CliLineQueue, SplitsLinesWhateverTheChunksAndEndsOfLine) {
    // A line that spans the reader's chunks, a "\r\n" whose two bytes fall in different
    // chunks, an empty line, and a last line without its end of line.
    const std::string spanning(10000, 'g');
    const std::string beforeSplit(4095, 's');
    const std::string text =
        "nboard 2\r\nping 1\n\n" + spanning + "\n" + beforeSplit + "\r\n" + "quit";
    StreamPipe pipe;
    ASSERT_NE(pipe.reader(), nullptr);
    LineQueue queue(pipe.reader());
    pipe.Write(text);
    pipe.CloseWriter();
    EXPECT_EQ(AllLines(queue),
              (std::vector<std::string>{"nboard 2", "ping 1", "", spanning, beforeSplit, "quit"}));
}

TEST(CliLineQueue, WaitsForEachLineAndSaysWhenOneIsReady) {
    StreamPipe pipe;
    ASSERT_NE(pipe.reader(), nullptr);
    LineQueue queue(pipe.reader());
    // A line may come in pieces.
    pipe.Write("go");
    pipe.Write("\nhint 3\n");
    EXPECT_EQ(PoppedText(queue), std::optional<std::string>("go"));
    EXPECT_EQ(PoppedText(queue), std::optional<std::string>("hint 3"));
    EXPECT_FALSE(queue.Ready());
    EXPECT_FALSE(queue.TryPop().has_value());
    pipe.Write("ping 2\nping 3\n");
    EXPECT_EQ(PoppedText(queue), std::optional<std::string>("ping 2"));
    // Taken without waiting once it is there (bounded: 5 s); the input has not ended.
    for (int i = 0; i < 5000 && !queue.Ready(); ++i)
        SleepMilliseconds(1);
    const std::optional<InputLine> next = queue.TryPop();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->text, "ping 3");
    EXPECT_FALSE(queue.Ended());
    pipe.CloseWriter();
    EXPECT_EQ(PoppedText(queue), std::nullopt);
    // The end of input is not a line.
    EXPECT_FALSE(queue.Ready());
    EXPECT_TRUE(queue.Ended());
}

// A writer faster than the program takes the lines is held back: the queue reads no further
// while it is full, so the pipe fills and refuses more; every line comes in the end.
TEST(CliLineQueue, AFullQueueHoldsTheWriterBack) {
    constexpr size_t LINES = 20000;
    const std::string line = std::string(999, 'g') + "\n";
    StreamPipe pipe;
    ASSERT_NE(pipe.reader(), nullptr);
    LineQueue queue(pipe.reader());
    struct Writer {
        Monitor monitor;
        size_t written = 0;  // bytes
        bool done = false;
    };
    const auto writer = std::make_shared<Writer>();
    ASSERT_TRUE(StartDetachedThread([writer, &pipe, &line] {
        for (size_t i = 0; i < LINES; ++i) {
            pipe.Write(line);
            MonitorLock lock(writer->monitor);
            writer->written += line.size();
        }
        pipe.CloseWriter();
        MonitorLock lock(writer->monitor);
        writer->done = true;
        writer->monitor.Notify();
    }));
    // Time for an unbounded reader to take far more than the bound and a pipe's worth.
    SleepMilliseconds(1000);
    {
        MonitorLock lock(writer->monitor);
        const size_t bound = LineQueue::MOST_WAITING_LINES * line.size() + (1 << 20);
        EXPECT_LT(writer->written, bound) << "the reader went on while the queue was full";
    }
    size_t taken = 0;
    while (const std::optional<InputLine> got = queue.Pop()) {
        ASSERT_EQ(got->text.size(), line.size() - 1);
        ++taken;
    }
    EXPECT_EQ(taken, LINES);
    MonitorLock lock(writer->monitor);
    while (!writer->done)
        lock.Wait();
}

TEST(CliLineQueue, AnOverLongLineComesMarkedWithOnlyItsStart) {
    constexpr size_t limit = LineQueue::LINE_LIMIT;
    const std::string full(limit, 'a');
    const std::string start = "(too long) " + full.substr(0, LineQueue::TOO_LONG_KEPT);
    struct Case {
        std::string name;
        std::string input;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"at the limit", full + "\nping 1\n", {full, "ping 1"}},
        {"at the limit with \\r\\n", full + "\r\nping 1\n", {full, "ping 1"}},
        {"one byte over", full + "b\nping 1\n", {start, "ping 1"}},
        {"a \\r inside, not before the \\n", full + "\rb\nping 1\n", {start, "ping 1"}},
        {"three times the limit", full + full + full + "\nping 1\n", {start, "ping 1"}},
        {"unfinished at the end of input", "ping 1\n" + full + full, {"ping 1", start}},
    };
    for (const Case& c : cases) {
        StreamPipe pipe;
        ASSERT_NE(pipe.reader(), nullptr);
        LineQueue queue(pipe.reader());
        pipe.Write(c.input);
        pipe.CloseWriter();
        const std::vector<std::string> lines = AllLines(queue);
        EXPECT_EQ(lines.size(), c.lines.size()) << c.name;
        // Compared without printing a megabyte.
        EXPECT_TRUE(lines == c.lines) << c.name;
    }
}

}  // namespace
}  // namespace orvane::cli
