/*
 * Feeds the input one character at a time to the line splitter and turns each result into a status
 * with its text.
 */
#include "cli/play/LineReader.h"

namespace orvane::cli {
namespace {

LineReader::Result Handed(InputLine line) {
    if (line.tooLong) return {LineReader::Status::TooLong, ""};
    return {LineReader::Status::Line, std::move(line.text)};
}

}  // namespace

LineReader::Result LineReader::Next() {
    // Set by the end of the input or by a run-on, and never cleared: later calls give End without
    // reading the stream again.
    if (ended_) return {Status::End, ""};
    while (true) {
        const int c = input_.get();
        if (c == std::char_traits<char>::eof()) {
            ended_ = true;
            // A last line without its end still counts; an over-long one does not.
            std::optional<InputLine> last = lines_.End();
            return last ? Handed(std::move(*last)) : Result{Status::End, ""};
        }
        if (std::optional<InputLine> line = lines_.Add(static_cast<char>(c))) {
            return Handed(std::move(*line));
        }
        if (lines_.RanOn()) {
            ended_ = true;
            return {Status::NotText, ""};
        }
    }
}

}  // namespace orvane::cli
