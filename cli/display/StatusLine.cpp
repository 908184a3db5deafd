#include "cli/display/StatusLine.h"

#include <cinttypes>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr int32_t BAR_WIDTH = 20;
constexpr int32_t PROGRESS_DONE = 256;

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Bar(int32_t progress) {
    const int32_t clamped = progress < 0 ? 0 : progress > PROGRESS_DONE ? PROGRESS_DONE : progress;
    const int32_t filled = clamped * BAR_WIDTH / PROGRESS_DONE;
    return Cat("[", std::string(filled, '#'), std::string(BAR_WIDTH - filled, '.'), "]");
}

std::string Elapsed(uint32_t milliseconds) {
    return Seconds(milliseconds) + "s";
}

std::string Speed(uint64_t nodes, uint32_t milliseconds) {
    if (milliseconds == 0) return "- kN/s";
    // nodes per millisecond is thousands of nodes per second
    return std::to_string(nodes / milliseconds) + " kN/s";
}

// What changes the plain output: the phase, the best move and its score.
std::string Key(const ThinkSnapshot& snapshot) {
    return snapshot.label + "|" + std::to_string(snapshot.bestMove) + "|" +
           std::to_string(snapshot.bestScore);
}

}  // namespace

std::string StatusLine(const ThinkSnapshot& snapshot) {
    const std::string label = snapshot.label.empty() ? "-" : snapshot.label;
    const std::string move =
        snapshot.bestMove < 0 ? "-" : MoveName(snapshot.bestMove, snapshot.side);
    std::string line = Bar(snapshot.progress) + " " + Padded(label, 9) + " best " +
                       Padded(move, 3) + Padded(ScoreText(snapshot.bestScore, snapshot.scale), 19) +
                       " nodes " + Padded(std::to_string(snapshot.nodes), 11) + " " +
                       Padded(Elapsed(snapshot.elapsedMs), 9) + " " +
                       Speed(snapshot.nodes, snapshot.elapsedMs);
    if (snapshot.stopped) line += "  (stopped)";
    return line;
}

void StatusPrinter::Update(const ThinkSnapshot& snapshot) {
    if (redraw_) {
        std::fprintf(out_, "\r%s\x1b[K", StatusLine(snapshot).c_str());
        std::fflush(out_);
        printedAny_ = true;
        return;
    }
    // Before the first report there is nothing to tell.
    if (snapshot.progress == 0) return;
    const std::string key = Key(snapshot);
    if (printedAny_ && key == lastKey_) return;
    lastKey_ = key;
    printedAny_ = true;
    std::fprintf(out_, "%s\n", StatusLine(snapshot).c_str());
    std::fflush(out_);
}

void StatusPrinter::Finish(const ThinkSnapshot& snapshot) {
    if (redraw_) {
        std::fprintf(out_, "\r%s\x1b[K\n", StatusLine(snapshot).c_str());
    } else {
        std::fprintf(out_, "%s\n", StatusLine(snapshot).c_str());
    }
    std::fflush(out_);
    printedAny_ = false;
    lastKey_.clear();
}

}  // namespace orvane::cli
