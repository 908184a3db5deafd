/*
 * Gathers bytes until a line ends, counting the line's full length while storing at most one byte
 * past the bound.
 */
#include "cli/formats/BoundedLines.h"

namespace orvane::cli {

std::optional<InputLine> BoundedLines::Add(char c) {
    if (c == '\n') return Finish();
    ++length_;
    last_ = c;
    if (text_.size() <= bounds_.longest) text_ += c;
    return std::nullopt;
}

std::optional<InputLine> BoundedLines::End() {
    if (length_ == 0) return std::nullopt;
    return Finish();
}

InputLine BoundedLines::Finish() {
    if (length_ > 0 && last_ == '\r') {
        // The "\r" is in `text_` only if no byte was dropped. With `longest` 5, "abcde\r" counts
        // 6, loses the "\r" and comes out whole.
        if (text_.size() == length_) text_.pop_back();
        --length_;
    }
    InputLine line;
    line.tooLong = length_ > bounds_.longest;
    if (line.tooLong) {
        text_.resize(text_.size() < bounds_.keptOfTooLong ? text_.size() : bounds_.keptOfTooLong);
        text_.shrink_to_fit();
    }
    line.text = std::move(text_);
    // A moved-from string has an unspecified value, so it is emptied for the next line.
    text_.clear();
    length_ = 0;
    last_ = 0;
    return line;
}

}  // namespace orvane::cli
