/*
 * Turns a think's snapshot into one line of text and keeps that line current on a stream.
 * StatusLine walks the DETAILS table from the fullest form to the barest, has Compose build each
 * one and takes the first that fits. StatusPrinter passes its `form_` in and out of that walk, so
 * within a think the line can get barer but not fuller, until Finish resets it. Update redraws one
 * line in place or, on plain output, prints a new line when Key changes.
 */
#include "cli/display/StatusLine.h"

#include <algorithm>
#include <array>

#include "cli/formats/Score.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr int32_t PROGRESS_DONE = 256;

// How much of the line is shown. The forms are tried in order until one fits.
struct Detail {
    int32_t barWidth;  // 0: the progress as a percentage
    bool speed;
    bool nodes;
    bool exactNodes;  // every digit, or 12.3M
    bool padded;      // fields at fixed widths, so that a redrawn line keeps its place
    bool side;        // "for White" after the score
    bool time;
    bool label;
};

// Ordered from widest to barest, since the search stops at the first form that fits; a row added
// out of order would hide the ones after it or be passed over.
constexpr std::array<Detail, 10> DETAILS = {{
    {20, true, true, true, true, true, true, true},
    {10, true, true, true, true, true, true, true},
    {10, false, true, true, true, true, true, true},
    {10, false, true, false, true, true, true, true},
    {10, false, false, false, true, true, true, true},
    {0, false, false, false, true, true, true, true},
    {0, false, false, false, false, true, true, true},
    {0, false, false, false, false, false, true, true},
    {0, false, false, false, false, false, false, true},
    {0, false, false, false, false, false, false, false},
}};

std::string Padded(std::string text, size_t width, bool padded) {
    if (padded && text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

int32_t Clamped(int32_t progress) {
    return progress < 0 ? 0 : progress > PROGRESS_DONE ? PROGRESS_DONE : progress;
}

std::string Bar(int32_t progress, int32_t width, bool padded) {
    const int32_t clamped = Clamped(progress);
    // Division rounds down, so 255 of 256 shows 99% and 100% appears at 256 alone. Four columns
    // hold "100%".
    if (width == 0) return Padded(std::to_string(clamped * 100 / PROGRESS_DONE) + "%", 4, padded);
    // With a width of 20, progress 128 fills 10 cells and 255 fills 19. The clamp keeps `width -
    // filled` from going below zero, which would ask for a huge string.
    const int32_t filled = clamped * width / PROGRESS_DONE;
    return Cat("[", std::string(filled, '#'), std::string(width - filled, '.'), "]");
}

std::string Speed(uint64_t nodes, uint32_t milliseconds) {
    // Guards the division below in the first millisecond of a think.
    if (milliseconds == 0) return "- kN/s";
    // nodes per millisecond is thousands of nodes per second
    return std::to_string(nodes / milliseconds) + " kN/s";
}

// 987, 12.3k, 4.56M, 1.23G: three figures at most.
std::string ShortCount(uint64_t count) {
    constexpr std::array<const char*, 4> UNITS = {"", "k", "M", "G"};
    double value = static_cast<double>(count);
    size_t unit = 0;
    // The limit is 999.5 rather than 1000 because of the rounding to come: 999,600 is 999.6k,
    // which would print as "1000k", so it moves on to "1.00M". Past G there is no unit left and
    // the figure just grows.
    while (value >= 999.5 && unit + 1 < UNITS.size()) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    if (unit == 0) {
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(count));
    } else {
        // The limits lie where rounding would add a digit: 9.996 would print as "10.00" with two
        // decimals, so it takes one and becomes "10.0". 12345 gives "12.3k".
        std::snprintf(text, sizeof text,
                      value < 9.995   ? "%.2f%s"
                      : value < 99.95 ? "%.1f%s"
                                      : "%.0f%s",
                      value, UNITS[unit]);
    }
    return text;
}

std::string Compose(const ThinkSnapshot& snapshot, const Detail& detail) {
    const std::string label = snapshot.label.empty() ? "-" : snapshot.label;
    const std::string move = snapshot.bestMove < 0 ? "-" : ScreenMoveName(snapshot.bestMove);
    const std::string score =
        snapshot.bestScore == NO_SCORE || snapshot.scale == ScoreScale::None ? "-"
        : detail.side ? ScoreFor(snapshot.bestScore, snapshot.scale, SideName(snapshot.side))
                      : ScoreText(snapshot.bestScore, snapshot.scale);
    std::string line = Bar(snapshot.progress, detail.barWidth, detail.padded);
    if (detail.label) line += Cat(" ", Padded(label, 9, detail.padded));
    // With the side shown the score field is 10 columns wider, the room that " for White" takes.
    line += Cat(" best ", Padded(move, 2, detail.padded), " ",
                Padded(score, detail.side ? 22 : 12, detail.padded));
    if (detail.nodes) {
        const std::string nodes =
            detail.exactNodes ? std::to_string(snapshot.nodes) : ShortCount(snapshot.nodes);
        line += Cat(" nodes ", Padded(nodes, detail.exactNodes ? 11 : 5, detail.padded));
    }
    if (detail.time) line += Cat(" ", Padded(Seconds(snapshot.elapsedMs) + "s", 9, detail.padded));
    if (detail.speed) line += Cat(" ", Speed(snapshot.nodes, snapshot.elapsedMs));
    // The last field's padding is dropped before the line is measured, so blanks at its end don't
    // push a form out of the width.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    // Counted in the line's length like the rest, so a stopped think may need a barer form than
    // the same think running.
    if (snapshot.stopped) line += "  (ended early)";
    return line;
}

// What changes the plain output: the phase, the best move and its score.
std::string Key(const ThinkSnapshot& snapshot) {
    // Nodes and time are left out on purpose of this key: they change with nearly every snapshot
    // and would bring a new line each time.
    return snapshot.label + "|" + std::to_string(snapshot.bestMove) + "|" +
           std::to_string(snapshot.bestScore);
}

}  // namespace

// A line stays off the terminal's last column, where some terminals wrap at once.
size_t StatusPrinter::Width() const {
    // 0 stands for no limit, both without a callback and when it knows no width.
    const size_t columns = columns_ == nullptr ? 0 : columns_(out_);
    return columns == 0 ? 0 : columns - 1;
}

// Starts from the fullest form on every call, as nothing is carried from one line to the next.
std::string StatusLine(const ThinkSnapshot& snapshot, size_t width) {
    size_t form = 0;
    return StatusLine(snapshot, width, &form);
}

std::string StatusLine(const ThinkSnapshot& snapshot, size_t width, size_t* form) {
    std::string line;
    // The cap keeps a form number past the table at its last row, so at least one form is
    // composed.
    for (size_t i = std::min(*form, DETAILS.size() - 1); i < DETAILS.size(); ++i) {
        line = Compose(snapshot, DETAILS[i]);
        *form = i;
        if (width == 0 || line.size() <= width) return line;
    }
    // Even the barest form is too wide, so it is cut; `*form` stays at the last row.
    return line.substr(0, width);
}

void StatusPrinter::Update(const ThinkSnapshot& snapshot) {
    if (out_ == nullptr) return;
    if (redraw_) {
        // "\r" goes back to the line's start and "\x1b[K" clears what a longer earlier line left
        // behind. No line end is written, so the next update lands on the same line.
        std::fprintf(out_, "\r%s\x1b[K", StatusLine(snapshot, Width(), &form_).c_str());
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
    std::fprintf(out_, "%s\n", StatusLine(snapshot, Width(), &form_).c_str());
    std::fflush(out_);
}

void StatusPrinter::Finish(const ThinkSnapshot& snapshot) {
    if (out_ == nullptr) return;
    if (redraw_) {
        // The line end keeps this last line on screen, below the reach of the next think's
        // redrawing.
        std::fprintf(out_, "\r%s\x1b[K\n", StatusLine(snapshot, Width(), &form_).c_str());
    } else {
        std::fprintf(out_, "%s\n", StatusLine(snapshot, Width(), &form_).c_str());
    }
    std::fflush(out_);
    // Back to the starting state, so that the same printer can show another think: its first
    // report is printed even if its key matches, and its line starts from the fullest form.
    printedAny_ = false;
    lastKey_.clear();
    form_ = 0;
}

}  // namespace orvane::cli
