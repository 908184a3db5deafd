#include <gtest/gtest.h>

#include <cstdio>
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

std::vector<std::string> AllLines(LineQueue& queue) {
    std::vector<std::string> lines;
    // Bounded: a queue that never reports the end fails here rather than hanging.
    for (int i = 0; i < 100; ++i) {
        const std::optional<std::string> line = queue.Pop();
        if (!line) return lines;
        lines.push_back(*line);
    }
    ADD_FAILURE() << "the input did not end";
    return lines;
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
    EXPECT_EQ(queue.Pop(), std::optional<std::string>("go"));
    EXPECT_EQ(queue.Pop(), std::optional<std::string>("hint 3"));
    EXPECT_FALSE(queue.Ready());
    pipe.Write("ping 2\n");
    EXPECT_EQ(queue.Pop(), std::optional<std::string>("ping 2"));
    pipe.CloseWriter();
    EXPECT_EQ(queue.Pop(), std::nullopt);
    // The end of input is not a line.
    EXPECT_FALSE(queue.Ready());
}

}  // namespace
}  // namespace orvane::cli
