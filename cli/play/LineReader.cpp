#include "cli/play/LineReader.h"

namespace orvane::cli {

LineReader::Result LineReader::Next() {
    if (ended_) return {Status::End, ""};
    std::string line;
    size_t length = 0;
    while (true) {
        const int c = input_.get();
        if (c == std::char_traits<char>::eof()) {
            ended_ = true;
            // A last line without its end still counts; an over-long one does not.
            if (length == 0) return {Status::End, ""};
            return length > LINE_LIMIT ? Result{Status::TooLong, ""} : Result{Status::Line, line};
        }
        if (c == '\n') break;
        ++length;
        if (length <= LINE_LIMIT) {
            line += static_cast<char>(c);
        } else if (length > RUN_ON_LIMIT) {
            ended_ = true;
            return {Status::TooLong, ""};
        }
    }
    if (length > LINE_LIMIT) return {Status::TooLong, ""};
    return {Status::Line, line};
}

}  // namespace orvane::cli
